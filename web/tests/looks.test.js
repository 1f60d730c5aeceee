// The title screen and question 1 at 412x915 look like the desktop build's at the same pixel
// size. Both screenshots are shrunk to 90x200 and compared by mean absolute difference (0-255),
// over the whole and over the worst of 10x10 tiles; the desktop with a picture or its fonts
// taken away shows the comparison catches missing art and text.
import assert from 'node:assert/strict';
import { cp, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { runDesktop } from './lib/desktop.js';
import { siteAndBrowser, sleep } from './lib/fixture.js';
import { openPhonePage, touch, waitForGame, waitForScreen } from './lib/game_page.js';
import { difference, readPng } from './lib/picture.js';
import { REPO } from './lib/project.js';

// Filtering and font rasterising differ a little between WebGL and SDL's software renderer.
const MEAN_LIMIT = 6;
const TILE_LIMIT = 16;
const SETTLE_MS = 1500;
const SETTLE_LIMIT_MS = 20_000;

async function desktopShots(t, size, { args = [], env = {} } = {}) {
  const lines = ['expect-screen start', 'wait 1000', 'screenshot title.png', 'tap start',
    'expect-screen ques1', 'wait 1000', 'screenshot ques1.png'];
  const run = await runDesktop(lines, { args: ['--window', size, ...args], env });
  t.after(run.cleanup);
  assert.equal(run.code, 0, run.stderr.join('\n'));
  return { title: readPng(path.join(run.dir, 'title.png')), ques1: readPng(path.join(run.dir, 'ques1.png')) };
}

test('the title and question 1 look as on the desktop; missing art or fonts would not', { timeout: 240_000 }, async (t) => {
  const { url, browser } = await siteAndBrowser(t);
  const { page } = await openPhonePage(browser);
  await page.goto(url);
  await waitForGame(page);
  await waitForScreen(page, 'start');
  const canvas = await page.$('canvas');
  const size = await page.evaluate((c) => `${c.width}x${c.height}`, canvas);
  const desktop = await desktopShots(t, size);
  // A busy machine may still be fading the screen in when the first shot is taken: the page is
  // shot again until it matches or the time is up, and the last shot is the one judged.
  const settled = async (screen) => {
    const end = Date.now() + SETTLE_LIMIT_MS;
    for (;;) {
      await sleep(SETTLE_MS);
      const shot = readPng(await canvas.screenshot({ type: 'png' }));
      const same = difference(shot, desktop[screen]);
      if ((same.mean < MEAN_LIMIT && same.worstTile < TILE_LIMIT) || Date.now() > end) return shot;
    }
  };
  const web = { title: await settled('title') };
  await touch(page, 'start');
  await waitForScreen(page, 'ques1');
  web.ques1 = await settled('ques1');

  const assets = await mkdtemp(path.join(os.tmpdir(), 'kestrand-assets-'));
  t.after(() => rm(assets, { recursive: true, force: true }));
  await cp(path.join(REPO, 'assets'), assets, {
    recursive: true,
    filter: (file) => !/^(title|template)(@2x)?\.png$/.test(path.basename(file)),
  });
  const noArt = await desktopShots(t, size, { args: ['--assets', assets] });
  const fontconfig = path.join(assets, 'no-fonts.conf');
  await writeFile(fontconfig, '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n');
  const noFonts = await desktopShots(t, size, { env: { FONTCONFIG_FILE: fontconfig } });

  for (const screen of ['title', 'ques1']) {
    const same = difference(web[screen], desktop[screen]);
    const art = difference(noArt[screen], desktop[screen]);
    t.diagnostic(`${screen} at ${size}: web ${fmt(same)}; without art ${fmt(art)}`);
    assert.ok(same.mean < MEAN_LIMIT && same.worstTile < TILE_LIMIT, `${screen}: web differs ${fmt(same)}`);
    assert.ok(art.worstTile >= TILE_LIMIT, `${screen}: missing art not caught ${fmt(art)}`);
  }
  const fonts = difference(noFonts.ques1, desktop.ques1);
  t.diagnostic(`ques1 without fonts ${fmt(fonts)}`);
  assert.ok(fonts.worstTile >= TILE_LIMIT, `missing fonts not caught ${fmt(fonts)}`);
});

function fmt({ mean, worstTile }) {
  return `mean ${mean.toFixed(2)}, worst tile ${worstTile.toFixed(2)}`;
}
