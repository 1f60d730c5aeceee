// Playing by ear and by keyboard in the browser: a whole game played only through the page's
// accessibility tree (roles and names, never a canvas touch), axe-core on every screen, the
// mirror agreeing with the dump, a keyboard game that starts at the first Tab, and reduced
// motion changing no picture at rest.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { runDesktop } from './lib/desktop.js';
import { siteAndBrowser, sleep } from './lib/fixture.js';
import { nodes, openPhonePage, waitForGame } from './lib/game_page.js';
import { bank } from './lib/project.js';
import { wholeGame } from './lib/scripts.js';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const ADVERT_AFTER = [8, 16, 24, 32, 40];

const trace = (what) => process.env.KESTRAND_TEST_TRACE && console.error(`${what} ${new Date().toISOString()}`);
const aria = (name, role) => `::-p-aria([name="${name}"]${role ? `[role="${role}"]` : ''})`;

/** Waits for the button named `name` to be pressable; resolves to its handle. */
async function button(page, name, timeout = 30_000) {
  const end = Date.now() + timeout;
  for (;;) {
    for (const handle of await page.$$(aria(name, 'button'))) {
      if (await handle.evaluate((el) => !el.disabled)) return handle;
    }
    if (Date.now() > end) throw new Error(`no pressable button "${name}" on ${await screenOf(page)}`);
    await sleep(100);
  }
}

/** Presses it as assistive technology does: the element's own activation, no pointer. */
async function press(page, name) {
  await (await button(page, name)).evaluate((el) => el.click());
}

const screenOf = (page) => page.evaluate(() => document.getElementById('mirror')?.dataset.screen);

/** Waits for text read as `name` anywhere in the page's accessibility tree. */
async function readText(page, name, timeout = 30_000) {
  const end = Date.now() + timeout;
  const names = (node) => [node.name, ...(node.children ?? []).flatMap(names)];
  for (;;) {
    const tree = await page.accessibility.snapshot({ interestingOnly: true });
    if (tree && names(tree).includes(name)) return;
    if (Date.now() > end) throw new Error(`nothing reads "${name}" on ${await screenOf(page)}`);
    await sleep(100);
  }
}

const announced = (page) => page.evaluate(() => document.getElementById('announcements').innerText);

async function assertNoViolations(page, where) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE);
  const result = await page.evaluate(async () => {
    const { violations } = await window.axe.run(document);
    return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(result, [], `axe on ${where}`);
}

/**
 * The mirror as it is on the page against the dump: each text is a text the dump shows where
 * the mirror has it, each button lies over a control of the dump, the same size, in CSS pixels.
 */
async function assertMirrorAgrees(page, where) {
  // Both read at one moment: between two reads a frame could move what they show.
  const { text, items, canvas, ratio } = await page.evaluate(() => {
    const c = document.querySelector('canvas').getBoundingClientRect();
    return {
      text: window.kestrand.dump(),
      canvas: { left: c.left, top: c.top },
      ratio: window.devicePixelRatio,
      items: [...document.querySelectorAll('#mirror > .item')].map((el) => {
        const r = el.getBoundingClientRect();
        return { tag: el.tagName, text: el.textContent, disabled: el.disabled, x: r.left, y: r.top, w: r.width, h: r.height };
      }),
    };
  });
  const tree = JSON.parse(text);
  // Window pixels are the canvas' backing pixels: its CSS pixels times the device's ratio.
  const scale = 1 / ratio;
  assert.ok(items.length > 0, `${where}: the mirror shows nothing`);
  const shown = [];
  const visit = (node, visible) => {
    const on = visible && node.visible && node.alpha > 0;
    if (on) shown.push(node);
    for (const child of node.children ?? []) visit(child, on);
  };
  for (const layer of tree.layers) visit(layer, true);
  const near = (item, node) =>
    ['x', 'y', 'w', 'h'].every((k) => Math.abs(item[k] - (node.window[k] * scale + (k === 'x' ? canvas.left : k === 'y' ? canvas.top : 0))) < 1.5);
  for (const item of items) {
    const match = shown.find((node) => near(item, node) &&
      (item.tag === 'P' ? node.type === 'text' && node.text === item.text : node.type !== 'text' && node.type !== 'group'));
    const same = shown.find((node) => node.text === item.text);
    assert.ok(match, `${where}: "${item.text}" (${item.tag}) at ${JSON.stringify(item)} has no counterpart in the dump` +
      (same ? ` (its text is at ${JSON.stringify(same.window)} x ${scale})` : ''));
  }
  const texts = shown.filter((n) => n.type === 'text' && n.text && !/NumberText$/.test(n.name ?? ''));
  for (const node of texts) {
    const mirrored = items.some((item) => item.text === node.text || item.text.split(' ').length > 0 && item.text.includes(node.text));
    assert.ok(mirrored, `${where}: the dump's text "${node.text}" is not in the mirror`);
  }
}

test('a whole game played through the accessibility tree alone, axe-clean on every screen', { timeout: 600_000 }, async (t) => {
  // Nothing leaves the machine: the store page's host resolves to nothing.
  const { url, browser } = await siteAndBrowser(t, { flags: ['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'] });
  const { page, log } = await openPhonePage(browser);
  await page.goto(`${url}?seed=7&fullscreen=0`, { waitUntil: 'load' });
  await waitForGame(page);
  const checked = new Set();
  // axe and the dump's agreement, once for each kind of screen.
  const check = async (where) => {
    if (checked.has(where)) return;
    checked.add(where);
    await sleep(300);
    await assertNoViolations(page, where);
    await assertMirrorAgrees(page, where);
  };

  await button(page, 'Start');
  await check('the title');
  await press(page, 'Start');
  const { count } = wholeGame();
  let correct = 0;
  for (const entry of bank()) {
    const n = entry.number;
    trace(`question ${n}`);
    await readText(page, entry.prompt);
    await readText(page, `${n}/50`);
    const right = entry.answers[entry.correctAnswer - 1];
    await button(page, right);
    await check('a question');
    if (n === 2) {
      const wrong = entry.answers[[1, 2, 3, 4].find((s) => s !== entry.correctAnswer) - 1];
      await press(page, wrong);
      await readText(page, 'Incorrect Answer!');
      assert.match(await announced(page), new RegExp(`Wrong: ${wrong}\\s+Incorrect Answer!`));
      await check('a lost question');
      await press(page, 'Hint, 50 left');
      await readText(page, entry.hintText);
      assert.ok((await announced(page)).includes(`Hint: ${entry.hintText}`));
      await press(page, right);
      correct += 0;
    } else if (n === 3) {
      await press(page, 'Skip, 10 left');
      correct += 1;
    } else {
      await press(page, right);
      correct += 1;
    }
    await readText(page, `${correct} /50 Correct`);
    assert.ok((await announced(page)).includes(`${correct} /50 Correct`));
    if (ADVERT_AFTER.includes(n)) {
      await button(page, 'Close');
      await check('the advertisement card');
      await press(page, 'Close');
    }
    await button(page, 'Next');
    await check('the results');
    await press(page, 'Next');
  }
  assert.equal(correct, count);
  await button(page, 'yes', 30_000);
  trace('final score');
  assert.ok((await announced(page)).includes(`Final Score\n${count} /50 Correct`));
  await check('the final score');
  trace('final score checked');
  await press(page, 'yes');
  await press(page, 'Close');  // the sponsor's advertisement
  await button(page, 'Rate & Review');
  trace('review panel');
  await check('the review panel');
  trace('review panel checked');
  // The store page opens in a tab of its own, in front: closed, and the game's tab brought back.
  const storeTab = new Promise((resolve) => browser.once('targetcreated', resolve));
  await press(page, 'Rate & Review');
  await (await (await storeTab).page())?.close();
  await page.bringToFront();
  trace('review pressed');
  await press(page, 'No');
  trace('No pressed');
  await button(page, 'Start');

  // The same console lines as the desktop playing the same game by its taps.
  const desktop = await runDesktop(wholeGame().lines);
  t.after(desktop.cleanup);
  assert.equal(desktop.code, 0, desktop.stderr.join('\n'));
  assert.deepEqual(log.lines, desktop.stdout);
  assert.deepEqual(log.errors, []);
  assert.deepEqual(log.pageErrors, []);
});

test('axe finds nothing on the prompt and the reload screen', { timeout: 300_000 }, async (t) => {
  const { url, browser, writeScript } = await siteAndBrowser(t);
  const skips = [];
  for (let n = 1; n <= 10; n++) skips.push(`expect-screen ques${n}`, 'tap skip', 'wait 1000', 'tap nextButton');
  const scripts = {
    'the out-of-lifelines prompt': ['tap start', ...skips, 'expect-screen ques11', 'tap skip', 'expect-text Play', 'wait 100'],
    'the reload screen': ['tap start', `tap answer${bank()[0].correctAnswer}`, 'goto sceneRestart', 'expect-screen sceneRestart', 'wait 100'],
  };
  for (const [where, lines] of Object.entries(scripts)) {
    const { page, log } = await openPhonePage(browser);
    const drive = await writeScript('screen.txt', lines);
    await page.goto(`${url}?drive=${drive}&time-scale=0`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kestrandExitCode !== undefined, { timeout: 240_000 });
    assert.equal(await page.evaluate(() => window.kestrandExitCode), 0, log.errors.join('\n'));
    await assertNoViolations(page, where);
    await assertMirrorAgrees(page, where);
    if (where.includes('prompt')) {
      await page.waitForSelector(aria('Play', 'button'));
      assert.ok((await announced(page)).includes('You are down to Zero!'));
    }
    await page.close();
  }
});

test('a keyboard game starts with the first Tab on the title, and the mirror follows the ring', { timeout: 180_000 }, async (t) => {
  const { url, browser } = await siteAndBrowser(t);
  const { page, log } = await openPhonePage(browser);
  await page.goto(`${url}?seed=7&fullscreen=0`, { waitUntil: 'load' });
  await waitForGame(page);
  await button(page, 'Start');
  const focused = () => page.evaluate(() => document.activeElement?.textContent ?? null);
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => document.activeElement?.textContent === 'Start');
  await page.keyboard.press('Enter');
  const q1 = bank()[0];
  await readText(page, q1.prompt);
  await button(page, q1.answers[0]);
  for (let i = 0; i < q1.correctAnswer; i++) await page.keyboard.press('Tab');
  await page.waitForFunction((name) => document.activeElement?.textContent === name, {}, q1.answers[q1.correctAnswer - 1]);
  await page.keyboard.press('Enter');
  await button(page, 'Next');
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => document.activeElement?.textContent === 'Next');
  assert.equal(await focused(), 'Next');
  await page.keyboard.press('Enter');
  await readText(page, bank()[1].prompt);

  // Focus given by assistive technology moves the ring: Enter then presses that answer.
  const q2 = bank()[1];
  await (await button(page, q2.answers[2])).focus();
  await sleep(200);
  await page.keyboard.press('Enter');
  if (q2.correctAnswer === 3) await readText(page, '2 /50 Correct');
  else await readText(page, 'Incorrect Answer!');

  const desktop = await runDesktop(['key Tab', 'key Return', 'expect-screen ques1',
    ...Array(q1.correctAnswer).fill('key Tab'), 'key Return', 'expect-screen next', 'wait 1000',
    'key Tab', 'key Return', 'expect-screen ques2']);
  t.after(desktop.cleanup);
  assert.equal(desktop.code, 0, desktop.stderr.join('\n'));
  assert.deepEqual(log.lines, desktop.stdout);
  assert.deepEqual(log.errors, []);
});

test('with reduced motion every screen at rest looks as with motion', { timeout: 300_000 }, async (t) => {
  const { url, browser, writeScript } = await siteAndBrowser(t);
  const q = bank();
  const lines = ['screenshot title.png', 'tap start', 'wait 1200', 'screenshot question.png',
    `tap answer${q[0].correctAnswer}`, 'wait 100', 'dump sliding.json', 'wait 1100',
    'screenshot results.png', 'tap nextButton',
    'wait 1200', `tap answer${[1, 2, 3, 4].find((s) => s !== q[1].correctAnswer)}`, 'wait 300',
    'screenshot lost.png'];
  const shots = {};
  for (const reduce of ['no-preference', 'reduce']) {
    const { page } = await openPhonePage(browser);
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: reduce }]);
    const drive = await writeScript(`rest-${reduce}.txt`, lines);
    await page.goto(`${url}?drive=${drive}&time-scale=0&seed=7`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kestrandExitCode !== undefined, { timeout: 240_000 });
    assert.equal(await page.evaluate(() => window.kestrandExitCode), 0);
    // Next slides in, or stands at its place from the first.
    const sliding = JSON.parse(await page.evaluate(() => window.Module.FS.readFile('sliding.json', { encoding: 'utf8' })));
    const next = [...nodes(sliding)].find((n) => n.name === 'nextButton');
    const centre = next.bounds.x + next.bounds.w / 2;
    const middle = [...nodes(sliding)].find((n) => n.image === 'env1.jpg').bounds.w / 2;
    if (reduce === 'reduce') assert.equal(centre, middle);
    else assert.ok(centre < middle - 50, `Next at ${centre} after 100 ms`);
    shots[reduce] = await page.evaluate(() =>
      ['title', 'question', 'results', 'lost'].map((name) => Array.from(window.Module.FS.readFile(`${name}.png`)).join(',')));
    await page.close();
  }
  ['title', 'question', 'results', 'lost'].forEach((name, i) =>
    assert.ok(shots.reduce[i] === shots['no-preference'][i], `${name} differs with reduced motion`));
});
