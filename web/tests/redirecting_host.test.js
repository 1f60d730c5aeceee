// Hosts that send index.html on to the folder's own address (./) still give a game that opens
// offline from the home screen, whose address is index.html.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launch } from './lib/chromium.js';
import { assertSiteBuilt } from './lib/fixture.js';
import { openPhonePage, waitForGame, waitForScreen } from './lib/game_page.js';
import { SITE } from './lib/project.js';
import { serve } from './lib/server.js';

test('offline, index.html opens the game although the host redirected it', { timeout: 120_000 }, async (t) => {
  assertSiteBuilt();
  const server = await serve(SITE, {}, { before: async (urlPath) => (urlPath === '/index.html' ? { redirect: './' } : undefined) });
  t.after(() => server.close());
  const chromium = await launch();
  t.after(() => chromium.close());
  const { page, log } = await openPhonePage(chromium.browser);

  await page.goto(`${server.url}index.html`);
  assert.equal(page.url(), server.url, 'the host redirects');
  await waitForGame(page);
  const ready = await page.evaluate(() => window.kestrand.offlineReady);
  assert.equal(ready, true);
  // The worker meets the redirect too, kept by the HTTP cache (a 301 is): the folder's address
  // is all the network ever sent the page as.
  assert.deepEqual(server.requests.filter((r) => r.path === '/index.html').map((r) => r.status), [301]);

  await page.setOfflineMode(true);
  await server.close();
  for (const address of ['index.html', 'index.html?seed=3', '']) {
    await page.goto(server.url + address);
    await waitForGame(page);
    await waitForScreen(page, 'start');
    assert.equal(page.url(), server.url + address);
  }
  assert.deepEqual(log.pageErrors, []);
});
