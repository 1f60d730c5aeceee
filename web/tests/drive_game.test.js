// Whole games through ?drive=: the same exit status and exactly the same console lines as the
// desktop binary on the same script, and no error on the way.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { runDesktop } from './lib/desktop.js';
import { siteAndBrowser } from './lib/fixture.js';
import { openPhonePage } from './lib/game_page.js';
import { wholeGame } from './lib/scripts.js';

const GAME_MS = 240_000;

async function driveInBrowser(t, lines, timeScale = '0') {
  const site = await siteAndBrowser(t);
  const drive = await site.writeScript('script.txt', lines);
  const { page, log } = await openPhonePage(site.browser);
  await page.goto(`${site.url}index.html?drive=${encodeURIComponent(drive)}&time-scale=${timeScale}&seed=7`);
  await page.waitForFunction(() => window.kestrandExitCode !== undefined, { timeout: GAME_MS, polling: 200 });
  const code = await page.evaluate(() => window.kestrandExitCode);
  return { code, log, page, requests: site.server.requests };
}

// The browser may ask for a favicon the site does not have; nothing else may be missing.
const missing = (requests) => requests.filter((r) => r.status !== 200 && r.path !== '/favicon.ico');

test('a whole game ends at the title after the final score, printing what the desktop prints', { timeout: 2 * GAME_MS + 60_000 }, async (t) => {
  const { lines } = wholeGame();
  const desktop = await runDesktop(lines);
  t.after(desktop.cleanup);
  assert.equal(desktop.code, 0, desktop.stderr.join('\n'));

  const web = await driveInBrowser(t, lines);
  assert.equal(web.code, 0, [...web.log.errors, ...web.log.pageErrors].join('\n'));
  // The script's own last line expects the title again, so status 0 says the game got there.
  assert.deepEqual(web.log.lines, desktop.stdout);

  // No console error on a whole game; the services' notes (advertisements, the links the final
  // score opens) as the desktop writes them on stderr.
  assert.deepEqual(web.log.errors, []);
  assert.deepEqual(web.log.notes, desktop.stderr);
  assert.deepEqual(web.log.pageErrors, []);
  assert.deepEqual(web.log.failed, []);
  assert.deepEqual(missing(web.requests), []);
});

test('a failed expectation stops the run with the desktop status and its diagnostic', { timeout: GAME_MS }, async (t) => {
  const lines = ['expect-screen start', 'tap start', 'expect-screen ques1', 'expect-text No Such Text'];
  const desktop = await runDesktop(lines);
  t.after(desktop.cleanup);
  assert.equal(desktop.code, 1);
  const failure = desktop.stderr.find((line) => line.startsWith('kestrand: drive line 4: '));
  assert.ok(failure, desktop.stderr.join('\n'));

  const web = await driveInBrowser(t, lines);
  assert.equal(web.code, 1);
  assert.ok(web.log.errors.includes(failure), web.log.errors.join('\n'));
  assert.deepEqual(web.log.lines, desktop.stdout);
});
