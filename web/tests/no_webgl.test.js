// A browser without WebGL gets a message saying so, not a blank page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { siteAndBrowser } from './lib/fixture.js';
import { openPhonePage } from './lib/game_page.js';

test('without WebGL the page says the game needs it', { timeout: 90_000 }, async (t) => {
  const { url, browser } = await siteAndBrowser(t, { flags: ['--disable-webgl', '--disable-3d-apis'] });
  const { page, log } = await openPhonePage(browser);
  await page.goto(url);
  const hasWebGl = await page.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
  assert.equal(hasWebGl, false, 'the browser really has no WebGL');
  // The words must be on show: in the page's visible text, not only in its source.
  await page.waitForFunction(() => /WebGL/i.test(document.body.innerText), { timeout: 30_000, polling: 100 });
  const shown = await page.evaluate(() => document.body.innerText.trim());
  assert.match(shown, /WebGL/i);
  assert.deepEqual(log.pageErrors, []);
});
