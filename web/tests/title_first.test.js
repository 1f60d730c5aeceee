// The title first: the page starts the game with the first package alone and fetches the rest
// (kestrand-later.data) while the title shows. Held back, the title still shows whole, in every
// language's words; a question that needs a file still on its way waits under a loading card,
// with the page responsive, and plays on once it is in; a download cut off is made again. On a
// normal link nothing ever waits.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launch } from './lib/chromium.js';
import { assertSiteBuilt, sleep } from './lib/fixture.js';
import { openPhonePage, touch, waitForGame, waitForScreen } from './lib/game_page.js';
import { bank, SITE } from './lib/project.js';
import { serve } from './lib/server.js';

const LATER = '/kestrand-later.data';

// A site whose later package is answered only once released (`hold: false` answers at once);
// with `cutFirst`, its first answer breaks off part-way.
async function heldSite(t, { hold = true, cutFirst = false } = {}) {
  assertSiteBuilt();
  let release;
  const released = hold ? new Promise((resolve) => (release = resolve)) : Promise.resolve();
  const asked = [];
  const server = await serve(SITE, {}, {
    before: async (urlPath) => {
      asked.push(urlPath);
      if (urlPath !== LATER) return undefined;
      await released;
      return cutFirst && asked.filter((p) => p === LATER).length === 1 ? 'cut' : undefined;
    },
  });
  t.after(() => server.close());
  const chromium = await launch();
  t.after(() => chromium.close());
  const { page, log } = await openPhonePage(chromium.browser);
  // Whether the loading card was ever on show, however briefly.
  await page.evaluateOnNewDocument(() => {
    window.cardShown = false;
    document.addEventListener('DOMContentLoaded', () => {
      const card = document.getElementById('wait');
      new MutationObserver(() => (window.cardShown ||= !card.hidden)).observe(card, { attributes: true });
    });
  });
  return { page, log, asked, release: () => release?.(), url: server.url };
}

const cardOnShow = (page) => page.evaluate(() => {
  const card = document.getElementById('wait');
  return !card.hidden && getComputedStyle(card).display !== 'none';
});
const laterIn = (page) => page.evaluate(() => performance.getEntriesByName('kestrand:later').length > 0);

for (const lang of ['en', 'ru']) {
  test(`the title shows whole (${lang}) while the rest is held back`, { timeout: 120_000 }, async (t) => {
    const { page, log, asked, release, url } = await heldSite(t);
    await page.goto(`${url}index.html?lang=${lang}&fullscreen=0`);
    await waitForGame(page);
    await waitForScreen(page, 'start');
    await page.waitForFunction(() => window.kestrand.firstFrameMs !== undefined, { timeout: 10_000 });
    await sleep(1500);
    assert.ok(asked.includes(LATER), 'the page asked for the rest');
    // Of the title's pictures only those this screen draws (the @2x ones at 412x915 x2.625).
    assert.deepEqual(asked.filter((p) => p.startsWith('/kestrand-title')), ['/kestrand-title@2x.data']);
    assert.equal(await laterIn(page), false, 'the rest is still held back');
    assert.equal(await page.evaluate(() => window.cardShown), false, 'the title never waited');
    // A title picture or face left out of the first package would be named here as missing.
    assert.deepEqual(log.errors, []);
    release();
    await page.waitForFunction(() => performance.getEntriesByName('kestrand:later').length > 0, { timeout: 30_000 });
    assert.deepEqual(log.pageErrors, []);
  });
}

test('a question whose files are still on their way waits under the loading card, then plays on', { timeout: 120_000 }, async (t) => {
  const { page, log, release, url } = await heldSite(t);
  await page.goto(`${url}index.html?fullscreen=0`);
  await waitForGame(page);
  await waitForScreen(page, 'start');
  await sleep(1000);
  await touch(page, 'start');
  await page.waitForFunction(() => !document.getElementById('wait').hidden, { timeout: 10_000 });
  assert.equal(await cardOnShow(page), true);
  assert.match(await page.evaluate(() => document.getElementById('wait').textContent), /Loading/);
  // The page stays responsive under the card: its frames come as ever.
  const frameMs = await page.evaluate(() => {
    const begun = performance.now();
    return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - begun))));
  });
  assert.ok(frameMs < 500, `two animation frames took ${frameMs} ms`);
  await sleep(1500);
  assert.equal(await cardOnShow(page), true, 'still waiting while the rest is held back');

  release();
  await page.waitForFunction(() => document.getElementById('wait').hidden, { timeout: 30_000 });
  await waitForScreen(page, 'ques1');
  await sleep(800);
  // The later sound too: a right answer's cheer.
  await touch(page, `answer${bank()[0].correctAnswer}`);
  await waitForScreen(page, 'next');
  await sleep(500);
  assert.deepEqual(log.errors, [], 'every picture, face and sound was there when wanted');
  assert.deepEqual(log.pageErrors, []);
});

test('on a normal link no question waits: the rest is in while the title shows', { timeout: 120_000 }, async (t) => {
  const { page, log, url } = await heldSite(t, { hold: false });
  await page.goto(`${url}index.html?fullscreen=0`);
  await waitForGame(page);
  await waitForScreen(page, 'start');
  await page.waitForFunction(() => performance.getEntriesByName('kestrand:later').length > 0, { timeout: 30_000 });
  // Asked for once the program and the first package are in, so it takes nothing of the link
  // from them.
  const timing = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
    .map((entry) => [new URL(entry.name).pathname, { start: entry.startTime, end: entry.responseEnd }])));
  for (const file of ['/kestrand.data', '/kestrand.wasm']) {
    assert.ok(timing[LATER].start >= timing[file].end, `${LATER} asked for at ${timing[LATER].start} ms, ${file} in at ${timing[file].end} ms`);
  }
  await sleep(1000);
  await touch(page, 'start');
  await waitForScreen(page, 'ques1');
  await sleep(800);
  await touch(page, 'skip');
  await waitForScreen(page, 'next');
  assert.equal(await page.evaluate(() => window.cardShown), false, 'nothing waited');
  assert.deepEqual(log.errors, []);
  assert.deepEqual(log.pageErrors, []);
});

test('a later package cut off part-way is fetched again, and the question waiting for it plays on', { timeout: 120_000 }, async (t) => {
  const { page, log, asked, url } = await heldSite(t, { hold: false, cutFirst: true });
  await page.goto(`${url}index.html?fullscreen=0`);
  await waitForGame(page);
  await waitForScreen(page, 'start');
  await sleep(300);
  await touch(page, 'start');
  await page.waitForFunction(() => performance.getEntriesByName('kestrand:later').length > 0, { timeout: 30_000 });
  assert.equal(asked.filter((p) => p === LATER).length, 2, 'asked for again after the cut');
  await waitForScreen(page, 'ques1');
  await page.waitForFunction(() => document.getElementById('wait').hidden, { timeout: 10_000 });
  assert.equal(await page.evaluate(() => window.cardShown), true, 'the question waited under the card');
  await sleep(800);
  await touch(page, 'skip');
  await waitForScreen(page, 'next');
  // The cut itself is the browser's to report (a failed request); the game names nothing missing.
  assert.deepEqual(log.errors.filter((line) => line.startsWith('kestrand:')), []);
  assert.deepEqual(log.pageErrors, []);
});
