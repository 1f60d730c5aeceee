// A served site and a browser for one test, both ended when the test ends.
import { existsSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { launch } from './chromium.js';
import { SITE } from './project.js';
import { serve } from './server.js';

export function assertSiteBuilt() {
  if (!existsSync(path.join(SITE, 'index.html'))) {
    throw new Error(`no site at ${SITE}: run scripts/web.sh build (or set KESTRAND_SITE)`);
  }
}

/**
 * Starts a server for the site (drive scripts under /drive/) and a browser, registering their
 * cleanup on the test context `t`. Resolves to {url, browser, server, writeScript(name, lines)}.
 */
export async function siteAndBrowser(t, { flags = [] } = {}) {
  assertSiteBuilt();
  const scripts = await mkdtemp(path.join(os.tmpdir(), 'kestrand-drive-'));
  t.after(() => rm(scripts, { recursive: true, force: true }));
  const server = await serve(SITE, { drive: scripts });
  t.after(() => server.close());
  const chromium = await launch(flags);
  t.after(() => chromium.close());
  return {
    url: server.url,
    server,
    browser: chromium.browser,
    /** Writes a drive script; resolves to the value for `?drive=`. */
    async writeScript(name, lines) {
      await writeFile(path.join(scripts, name), lines.join('\n') + '\n');
      return `drive/${name}`;
    },
  };
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
