// With no IndexedDB, or an origin whose quota is far below what the counters take, the game
// still plays: counters in memory for the visit, one diagnostic on the console, a small note
// to the player, never a freeze.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { siteAndBrowser, sleep } from './lib/fixture.js';
import { openPhonePage, touch, waitForGame, waitForScreen } from './lib/game_page.js';

const CASES = [
  {
    name: 'no IndexedDB',
    prepare: (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    }),
    diagnostic: /^kestrand: this browser has no storage for the counters/,
  },
  {
    name: 'a quota of 8 bytes',
    prepare: async (page, url) => {
      const session = await page.createCDPSession();
      await session.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 8 });
    },
    diagnostic: /^kestrand: the counters cannot be kept in this browser's storage/,
  },
];

for (const { name, prepare, diagnostic } of CASES) {
  test(`${name}: the game plays on with its counters in memory and says so`, { timeout: 120_000 }, async (t) => {
    const { url, browser } = await siteAndBrowser(t);
    const { page, log } = await openPhonePage(browser);
    await prepare(page, url);
    await page.goto(`${url}index.html?fullscreen=0`);
    await waitForGame(page);
    await waitForScreen(page, 'start');
    await sleep(1000);
    await touch(page, 'start');
    await waitForScreen(page, 'ques1');
    await sleep(1000);
    await touch(page, 'skip');
    await waitForScreen(page, 'next');
    const note = await page.evaluate(() => ({
      text: document.getElementById('note').textContent,
      shown: document.getElementById('note').classList.contains('shown'),
      touchable: getComputedStyle(document.getElementById('note')).pointerEvents !== 'none',
    }));
    assert.match(note.text, /not being saved/);
    assert.ok(note.shown, 'the note is on show');
    assert.equal(note.touchable, false, 'the note takes no touch');
    const said = log.errors.filter((line) => line.startsWith('kestrand: '));
    assert.equal(said.length, 1, `one diagnostic: ${JSON.stringify(log.errors)}`);
    assert.match(said[0], diagnostic);
    assert.deepEqual(log.pageErrors, []);
  });
}
