// A phone turned sideways gets a "turn your phone" card over the paused game, which goes on
// where it was once the phone is upright again; opened sideways, the game starts once the
// phone is upright (laid out for it). A desktop window of that shape keeps its letterbox and no card.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { siteAndBrowser, sleep } from './lib/fixture.js';
import { openPhonePage, PHONE, touch, waitForGame, waitForScreen, windowToCss } from './lib/game_page.js';

const UPRIGHT = PHONE.viewport;
const SIDEWAYS = { ...UPRIGHT, width: UPRIGHT.height, height: UPRIGHT.width, isLandscape: true };

const card = (page) => page.evaluate(() => {
  const turn = document.getElementById('turn');
  return { shown: !turn.hidden && getComputedStyle(turn).display !== 'none', text: turn.textContent };
});

test('turned sideways mid-question, the game waits under the card and goes on', { timeout: 120_000 }, async (t) => {
  const { url, browser } = await siteAndBrowser(t);
  const { page, log } = await openPhonePage(browser);
  await page.goto(`${url}index.html?fullscreen=0`);
  await waitForGame(page);
  await waitForScreen(page, 'start');
  assert.equal((await card(page)).shown, false, 'no card upright');
  await sleep(1000);
  await touch(page, 'start');
  await waitForScreen(page, 'ques1');
  await sleep(1000);

  await page.setViewport(SIDEWAYS);
  await page.waitForFunction(() => !document.getElementById('turn').hidden, { timeout: 5000 });
  assert.match((await card(page)).text, /Turn your phone/);
  // Paused: once the turn has settled, no frame is drawn however long the card stays.
  await sleep(1500);
  const frames = await page.evaluate(() => window.kestrand.frames);
  await sleep(2500);
  assert.equal(await page.evaluate(() => window.kestrand.frames), frames, 'no frames under the card');

  await page.setViewport(UPRIGHT);
  await page.waitForFunction(() => document.getElementById('turn').hidden, { timeout: 5000 });
  await waitForScreen(page, 'ques1');
  await sleep(800);
  await touch(page, 'skip');
  await waitForScreen(page, 'next');
  assert.deepEqual(log.pageErrors, []);
});

test('opened sideways, the card shows and the game starts upright once turned', { timeout: 120_000 }, async (t) => {
  const { url, browser } = await siteAndBrowser(t);
  const { page, log } = await openPhonePage(browser, { emulate: { ...PHONE, viewport: SIDEWAYS } });
  await page.goto(`${url}index.html?fullscreen=0`);
  await page.waitForFunction(() => window.Module?.rtWeb?.page, { timeout: 60_000 });
  await sleep(2000);
  assert.equal((await card(page)).shown, true);
  assert.equal(await page.evaluate(() => window.kestrand.started), false, 'the game waits for the phone upright');
  await page.setViewport(UPRIGHT);
  await page.waitForFunction(() => document.getElementById('turn').hidden, { timeout: 5000 });
  await waitForGame(page);
  await waitForScreen(page, 'start');
  const { canvas } = await windowToCss(page);
  assert.ok(canvas.rows > canvas.pixels, 'laid out upright');
  await sleep(1000);
  await touch(page, 'start');
  await waitForScreen(page, 'ques1');
  assert.deepEqual(log.pageErrors, []);
});

test('a desktop window as wide gets no card', { timeout: 60_000 }, async (t) => {
  const { url, browser } = await siteAndBrowser(t);
  const desktop = { width: 915, height: 412, deviceScaleFactor: 1, isMobile: false, hasTouch: false, isLandscape: true };
  const { page } = await openPhonePage(browser, { emulate: null });
  await page.setViewport(desktop);
  await page.goto(`${url}index.html?fullscreen=0`);
  await waitForGame(page);
  await waitForScreen(page, 'start');
  assert.equal((await card(page)).shown, false);
});
