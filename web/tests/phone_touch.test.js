// A phone's finger on the title, on question 1's right answer and on Next, through the
// browser's own touch events; the high-resolution art is drawn.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { runDesktop } from './lib/desktop.js';
import { siteAndBrowser, sleep } from './lib/fixture.js';
import { centreOf, dump, nodes, openPhonePage, target, touch, waitForGame, waitForScreen, windowToCss } from './lib/game_page.js';
import { bank, REPO } from './lib/project.js';
import { firstQuestion } from './lib/scripts.js';

// Long enough for a screen's fade-in and the Next button's slide to finish.
const SETTLE_MS = 1500;

function highResolution(file) {
  const ext = path.extname(file);
  return file.slice(0, -ext.length) + '@2x' + ext;
}

function assertHighResolutionArt(tree) {
  const images = [...nodes(tree)].filter((n) => n.type === 'image' && n.visible && n.image);
  assert.ok(images.length > 0, `no images on ${tree.screen}`);
  for (const node of images) {
    const wanted = existsSync(path.join(REPO, 'assets', highResolution(node.image)))
      ? highResolution(node.image)
      : node.image;
    assert.equal(node.file, wanted, `${tree.screen}: ${node.image}`);
  }
}

test('touch taps on Start, the right answer and Next play on, with the @2x art', { timeout: 180_000 }, async (t) => {
  const { url, browser } = await siteAndBrowser(t);
  const { page, log } = await openPhonePage(browser);
  await page.goto(url, { waitUntil: 'load' });
  await waitForGame(page);

  const title = await waitForScreen(page, 'start');
  const { canvas } = await windowToCss(page);
  assert.deepEqual([canvas.width, canvas.height], [412, 915], 'the canvas fills the viewport');
  assert.ok(Math.abs(canvas.pixels - 412 * 2.625) <= 1, `drawn at the device's pixels: ${canvas.pixels}`);
  assert.ok(Math.abs(canvas.rows - 915 * 2.625) <= 1, `drawn at the device's pixels: ${canvas.rows}`);
  // The backdrop fills the window, so window pixels are the canvas' own.
  const backdrop = [...nodes(title)].find((n) => n.image === 'startPage.png');
  assert.ok(Math.abs(backdrop.window.w - canvas.pixels) <= 1, `backdrop ${backdrop.window.w} wide`);
  assertHighResolutionArt(title);
  const startImages = [...nodes(title)].filter((n) => n.type === 'image').map((n) => n.file);
  for (const file of ['startPage@2x.png', 'title@2x.png', 'start@2x.png']) assert.ok(startImages.includes(file), file);

  // Start grows by a fifth at each touch-down: once, if a finger's touch is not also taken as
  // the mouse events made from it.
  await sleep(SETTLE_MS);
  const { x, y } = await centreOf(page, 'start');
  await page.touchscreen.touchStart(x, y);
  await sleep(300);
  const held = target(await dump(page), 'start');
  assert.ok(Math.abs(held.bounds.w - 400 * 1.2) < 0.5, `Start is ${held.bounds.w} wide while held`);
  await page.touchscreen.touchEnd();
  const question = await waitForScreen(page, 'ques1');
  await sleep(SETTLE_MS);
  assertHighResolutionArt(await dump(page));

  await touch(page, `answer${bank()[0].correctAnswer}`);
  await waitForScreen(page, 'next');
  await sleep(SETTLE_MS);
  await touch(page, 'nextButton');
  const second = await waitForScreen(page, 'ques2');
  assertHighResolutionArt(second);
  assert.notDeepEqual(question, second);

  // The same console lines as the desktop on the same play; no console error, and the services'
  // notes (the stand-in advertising's calls) as the desktop writes them on stderr.
  const desktop = await runDesktop(firstQuestion());
  t.after(desktop.cleanup);
  assert.equal(desktop.code, 0, desktop.stderr.join('\n'));
  assert.deepEqual(log.lines, desktop.stdout);
  assert.deepEqual(log.errors, []);
  assert.deepEqual(log.notes, desktop.stderr);
  assert.deepEqual(log.pageErrors, []);
});
