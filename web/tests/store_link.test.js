// The title screen's review button opens the store page in a new tab that cannot reach back
// into the game, and the game goes on. Nothing leaves the machine: every request for another
// host is answered by the test with a stand-in page (and no host name resolves but localhost).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { runDesktop } from './lib/desktop.js';
import { siteAndBrowser, sleep } from './lib/fixture.js';
import { openPhonePage, touch, waitForGame, waitForScreen } from './lib/game_page.js';

const SETTLE_MS = 1500;
const OFF_MACHINE = ['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'];

/** Answers every request for a host other than 127.0.0.1, for every tab; resolves to the list. */
async function standInForOtherHosts(browser) {
  const session = await browser.target().createCDPSession();
  const asked = [];
  session.on('Fetch.requestPaused', ({ requestId, request, resourceType }) => {
    if (new URL(request.url).hostname === '127.0.0.1') {
      session.send('Fetch.continueRequest', { requestId }).catch(() => {});
      return;
    }
    asked.push({ url: request.url, type: resourceType });
    session.send('Fetch.fulfillRequest', {
      requestId,
      responseCode: 200,
      responseHeaders: [{ name: 'Content-Type', value: 'text/html; charset=utf-8' }],
      body: Buffer.from('<!doctype html><title>store stand-in</title>').toString('base64'),
    }).catch(() => {});
  });
  await session.send('Fetch.enable', { patterns: [{ urlPattern: 'http://*' }, { urlPattern: 'https://*' }] });
  return { session, asked };
}

test('the review button opens the store page in a new tab, without an opener', { timeout: 120_000 }, async (t) => {
  // The page the game names: the desktop build opens the same one for the same tap.
  const desktop = await runDesktop(['expect-screen start', 'tap review']);
  t.after(desktop.cleanup);
  assert.equal(desktop.code, 0, desktop.stderr.join('\n'));
  const opened = desktop.stderr.filter((line) => line.startsWith('kestrand: open '));
  assert.equal(opened.length, 1, desktop.stderr.join('\n'));
  const store = opened[0].slice('kestrand: open '.length);
  assert.match(store, /^https:\/\/[^/]+\/store\/apps\/details\?id=com\.fernwick\.games\.kestrand$/);

  const { url, browser } = await siteAndBrowser(t, { flags: OFF_MACHINE });
  const { session, asked } = await standInForOtherHosts(browser);
  const { page, log } = await openPhonePage(browser);
  await page.goto(`${url}?fullscreen=0`);
  await waitForGame(page);
  await waitForScreen(page, 'start');
  await sleep(SETTLE_MS);

  const tabs = [];
  browser.on('targetcreated', (target) => target.type() === 'page' && tabs.push(target));
  await touch(page, 'review');
  const tab = await browser.waitForTarget((target) => target.url() === store, { timeout: 30_000 });
  const shop = await tab.page();
  await shop.waitForFunction(() => document.title === 'store stand-in', { timeout: 30_000 });
  await sleep(1000); // time for a second tab, were one tap to open two

  assert.equal(tabs.length, 1, `one tab per tap: ${tabs.map((x) => x.url()).join(', ')}`);
  assert.equal(await shop.evaluate(() => location.href), store);
  assert.equal(await shop.evaluate(() => window.opener), null, 'the store page has no handle on the game');
  const { targetInfos } = await session.send('Target.getTargets');
  const pages = targetInfos.filter((x) => x.type === 'page');
  const info = pages.find((x) => x.url === store);
  assert.equal(info.canAccessOpener, false, 'opened with noopener');
  assert.equal(info.openerId, pages.find((x) => x.url === page.url()).targetId, 'the game\'s tab opened it');

  // The game stays where it was, still answering.
  assert.equal(page.url(), `${url}?fullscreen=0`);
  assert.equal((await waitForScreen(page, 'start')).screen, 'start');
  assert.ok(log.notes.includes(`kestrand: open ${store}`), log.notes.join('\n'));
  assert.deepEqual(log.pageErrors, []);
  // The only requests for another host were the store tab's, and all were answered here.
  const other = asked.filter((r) => !(r.type === 'Document' && r.url === store) && !r.url.endsWith('/favicon.ico'));
  assert.deepEqual(other, []);
  assert.ok(asked.some((r) => r.type === 'Document' && r.url === store));
});
