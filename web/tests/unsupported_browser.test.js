// A browser without WebGL or WebAssembly gets a message saying which, not a blank page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { siteAndBrowser } from './lib/fixture.js';
import { openPhonePage } from './lib/game_page.js';

const CASES = [
  { missing: 'WebGL', flags: ['--disable-webgl', '--disable-3d-apis'],
    has: () => !!document.createElement('canvas').getContext('webgl') },
  // Chromium has no switch for it; a page script removes it before the page's own run, as in
  // browsers that turn it off (e.g. iOS Lockdown Mode).
  { missing: 'WebAssembly', flags: [], before: () => delete globalThis.WebAssembly,
    has: () => typeof WebAssembly === 'object' },
];

for (const { missing, flags, before, has } of CASES) {
  test(`without ${missing} the page says the game needs it`, { timeout: 90_000 }, async (t) => {
    const { url, browser } = await siteAndBrowser(t, { flags });
    const { page, log } = await openPhonePage(browser);
    if (before) await page.evaluateOnNewDocument(before);
    await page.goto(url);
    assert.equal(await page.evaluate(has), false, `the browser really has no ${missing}`);
    // The words must be on show: in the page's visible text, not only in its source.
    await page.waitForFunction((word) => document.body.innerText.includes(word), { timeout: 30_000, polling: 100 }, missing);
    const shown = await page.evaluate(() => document.body.innerText.trim());
    assert.match(shown, new RegExp(`needs ${missing}`));
    assert.deepEqual(log.pageErrors, []);
    assert.equal(await page.evaluate(() => window.kestrand?.started === true), false, 'nothing else runs');
  });
}
