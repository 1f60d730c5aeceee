// Counters kept across a reload right after a lifeline, and a second visit that plays with the
// network cut off (the service worker's cache).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { siteAndBrowser, sleep } from './lib/fixture.js';
import { openPhonePage, touch, waitForGame, waitForScreen } from './lib/game_page.js';

const SETTLE_MS = 1500;
const oneToFifty = Array.from({ length: 50 }, (_, i) => String(i + 1));

async function startUp(page, log, load) {
  log.lines.length = 0;
  await load();
  await waitForGame(page);
  await waitForScreen(page, 'start');
  // The title prints its fifty lines as it is built; wait until they are all there.
  const end = Date.now() + 10_000;
  while (log.lines.length < 53 && Date.now() < end) await sleep(100);
  return [...log.lines];
}

test('a skip survives a reload, and a reload offline still plays', { timeout: 240_000 }, async (t) => {
  const { url, browser, server } = await siteAndBrowser(t);
  const { page, log } = await openPhonePage(browser);

  const first = await startUp(page, log, () => page.goto(url));
  assert.deepEqual(first, ['nil', 'nil', 'nil', '5', '5', '5', ...oneToFifty]);
  await sleep(SETTLE_MS);
  await touch(page, 'start');
  await waitForScreen(page, 'ques1');
  await sleep(SETTLE_MS);
  // A slow storage: its write begins 600 ms late, so a game that drew the results before the
  // box is kept would show them with the skip not yet stored, and the reload below would lose it.
  await page.evaluate(() => {
    const storage = window.Module.rtWeb.storage;
    const write = storage.write;
    storage.write = () => setTimeout(write, 600);
  });
  await touch(page, 'skip');
  await waitForScreen(page, 'next');
  // The results drawn: what a player sees before reloading.
  const seen = await page.evaluate(() => window.kestrand.frames);
  await page.waitForFunction((n) => window.kestrand.frames > n, { timeout: 10_000, polling: 10 }, seen);

  // At once: the box is written through before the game goes on.
  const second = await startUp(page, log, () => page.reload());
  assert.deepEqual(second, ['9', '5', '5', ...oneToFifty]);

  const ready = await page.evaluate(() =>
    Promise.race([
      window.kestrand.offlineReady,
      new Promise((resolve) => setTimeout(() => resolve('not within 20 s'), 20_000)),
    ]),
  );
  assert.equal(ready, true, 'the service worker has cached the site and controls the page');

  // DevTools' offline mode covers the page but not the service worker's own update check of
  // sw.js, so the server stops too: nothing on the network answers at all.
  await page.setOfflineMode(true);
  await server.close();
  const offline = await startUp(page, log, () => page.reload());
  assert.deepEqual(offline, ['9', '5', '5', ...oneToFifty]);
  await sleep(SETTLE_MS);
  await touch(page, 'start');
  await waitForScreen(page, 'ques1');
  assert.deepEqual(log.pageErrors, []);
});
