// Starts Debian's Chromium (or the one named by KESTRAND_CHROMIUM) headless through
// puppeteer-core, each time with a fresh profile folder that is removed on close.
import { accessSync, constants } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const NAMES = ['chromium', 'chromium-browser', 'google-chrome', 'chrome'];

export function findChromium() {
  if (process.env.KESTRAND_CHROMIUM) return process.env.KESTRAND_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of NAMES) {
      const file = path.join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error(`no Chromium on PATH (${NAMES.join(', ')}); set KESTRAND_CHROMIUM`);
}

export const FLAGS = [
  '--headless',
  '--lang=en-US',  // the game's language follows the browser's: English whatever the machine's
  '--disable-gpu',
  '--enable-unsafe-swiftshader',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/**
 * Launches a browser; `extraFlags` go after the usual ones. Resolves to {browser, close()}.
 * close() ends the browser and removes its profile, and is safe to call twice.
 */
export async function launch(extraFlags = []) {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'kestrand-chromium-'));
  // Chromium refuses to start as root with its sandbox on; users are never root.
  const sandbox = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args: [...FLAGS, ...sandbox, ...extraFlags],
    protocolTimeout: 120_000,
    timeout: 60_000,
  });
  let closed = false;
  return {
    browser,
    async close() {
      if (closed) return;
      closed = true;
      await browser.close().catch(() => browser.process()?.kill('SIGKILL'));
      await rm(profile, { recursive: true, force: true });
    },
  };
}
