// Every touch target of the title, a question and its results reaches at least 48 CSS pixels
// across on three phone sizes, wherever another control does not stand in the way; hit areas
// grow beyond the drawing and never overlap (each point reaches one control at most).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { siteAndBrowser, sleep } from './lib/fixture.js';
import { nodes, openPhonePage, PHONE, touch, waitForGame, waitForScreen, windowToCss } from './lib/game_page.js';

const LEAST = 48;
const SIZES = [
  { width: 360, height: 640, deviceScaleFactor: 3 },
  { width: 390, height: 844, deviceScaleFactor: 3 },
  { width: 412, height: 915, deviceScaleFactor: 2.625 },
];

// In the page: from each target's middle outwards, CSS pixel by pixel, to where a touch stops
// reaching it; what it met there (another control, nothing, the canvas's edge).
function reach(targets, limit) {
  const canvas = document.getElementById('canvas').getBoundingClientRect();
  return targets.map(({ name, x, y }) => {
    const out = { name, reached: window.kestrand.hitAt(x, y) === name };
    for (const [dx, dy, side] of [[-1, 0, 'left'], [1, 0, 'right'], [0, -1, 'up'], [0, 1, 'down']]) {
      let step = 0;
      let met = 'far';  // still reaching it at the least size
      while (step < limit) {
        const px = x + dx * (step + 1), py = y + dy * (step + 1);
        if (px < 0 || py < 0 || px > canvas.width || py > canvas.height) {
          met = 'edge';
          break;
        }
        const hit = window.kestrand.hitAt(px, py);
        if (hit !== name) {
          met = hit ? `control ${hit}` : 'nothing';
          break;
        }
        step += 1;
      }
      out[side] = { step, met };
    }
    return out;
  });
}

async function checkScreen(page, label) {
  const tree = JSON.parse(await page.evaluate(() => window.kestrand.dump()));
  const { toCss } = await windowToCss(page);
  const named = [...nodes(tree)].filter((n) => n.name && n.visible && n.alpha > 0 && n.enabled && n.window?.w > 0);
  const targets = named.map((n) => ({ name: n.name, ...toCss(n.window.x + n.window.w / 2, n.window.y + n.window.h / 2) }));
  const found = (await page.evaluate(reach, targets, LEAST)).filter((r) => r.reached);
  assert.ok(found.length >= 1, `${label}: some touch targets`);
  for (const r of found) {
    for (const [a, b, axis] of [['left', 'right', 'across'], ['up', 'down', 'high']]) {
      const span = r[a].step + r[b].step + 1;
      // Short only where another control or the edge stands within the least size.
      const blocked = [r[a], r[b]].some((side) => side.met === 'edge' || side.met.startsWith('control'));
      assert.ok(span >= LEAST - 1 || blocked,
        `${label}: "${r.name}" reaches ${span} CSS px ${axis} (${a}: ${r[a].met}, ${b}: ${r[b].met})`);
    }
  }
  return found.map((r) => r.name);
}

for (const size of SIZES) {
  test(`touch targets reach ${LEAST} CSS px at ${size.width}x${size.height}`, { timeout: 120_000 }, async (t) => {
    const { url, browser } = await siteAndBrowser(t);
    const viewport = { ...PHONE.viewport, ...size };
    const { page, log } = await openPhonePage(browser, { emulate: { ...PHONE, viewport } });
    await page.goto(`${url}index.html?fullscreen=0&seed=3`);
    await waitForGame(page);
    await waitForScreen(page, 'start');
    await sleep(1000);
    const title = await checkScreen(page, 'title');
    assert.ok(title.includes('start'), `the title's targets: ${title}`);
    await touch(page, 'start');
    await waitForScreen(page, 'ques1');
    await sleep(1000);
    const question = await checkScreen(page, 'question');
    assert.ok(question.includes('skip'), `the question's targets: ${question}`);
    await touch(page, 'skip');
    await waitForScreen(page, 'next');
    await sleep(1500);
    await checkScreen(page, 'results');
    assert.deepEqual(log.pageErrors, []);
  });
}
