// The page's picture workers (web/js/picture_worker.js) give, for every picture, the very
// bytes the browser's own decoding puts into a WebGL texture with no colour conversion and no
// premultiplied alpha: the textures the title's first frame draws must not differ from those
// the program would have made itself. Every asset the game ships, and PNGs of the other kinds
// (grey, grey and alpha, colour, colour and alpha, under each of the five row filters; grey and
// colour with a transparent colour), which the workers decode themselves or read back; kinds
// they leave to the browser come back as a bitmap.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { PNG } from 'pngjs';
import { launch } from './lib/chromium.js';
import { openPhonePage } from './lib/game_page.js';
import { REPO, SITE } from './lib/project.js';
import { serve } from './lib/server.js';
import { assertSiteBuilt } from './lib/fixture.js';

// The worker's source as the site serves it (its own script element in the page).
async function workerSource() {
  const page = await readFile(path.join(SITE, 'index.html'), 'utf8');
  const found = /<script type="text\/x-picture-worker" id="picture-worker">([^]*?)<\/script>/.exec(page);
  assert.ok(found && found[1].length > 100, 'index.html holds the picture worker\'s script');
  return found[1];
}

// A 61x37 picture (an odd width: rows of every length modulo 4) with gradients, a few hard
// edges and, for the kinds with alpha, every level of transparency somewhere.
function pattern(width, height) {
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = 4 * (y * width + x);
      data[i] = (x * 255) / (width - 1);
      data[i + 1] = (y * 255) / (height - 1);
      data[i + 2] = (x * y * 7) & 255;
      data[i + 3] = (x + y * width) & 255;
    }
  }
  return data;
}

// filterType -1: each row filtered as suits it best; 0-4: every row with that one filter.
function writePng(colorType, bitDepth, filterType) {
  const width = 61, height = 37;
  const png = new PNG({ width, height, colorType, bitDepth, inputColorType: 6, inputHasAlpha: true });
  png.data = pattern(width, height);
  return PNG.sync.write(png, { colorType, bitDepth, inputColorType: 6, inputHasAlpha: true, filterType });
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The same PNG with a transparent colour: the first pixel's (a tRNS chunk before the data).
function withColourKey(png) {
  const first = PNG.sync.read(png).data;
  const grey = png[25] === 0;
  const key = Buffer.from(grey ? [0, first[0]] : [0, first[0], 0, first[1], 0, first[2]]);
  const chunk = Buffer.alloc(12 + key.length);
  chunk.writeUInt32BE(key.length, 0);
  chunk.write('tRNS', 4, 'latin1');
  key.copy(chunk, 8);
  chunk.writeUInt32BE(crc32(chunk.subarray(4, 8 + key.length)), 8 + key.length);
  const at = png.indexOf(Buffer.from('IDAT', 'latin1')) - 4;
  return Buffer.concat([png.subarray(0, at), chunk, png.subarray(at)]);
}

const KINDS = [
  { name: 'grey', colorType: 0 },
  { name: 'grey-alpha', colorType: 4 },
  { name: 'colour', colorType: 2 },
  { name: 'colour-alpha', colorType: 6 },
];
const MADE = [
  ...KINDS.flatMap(({ name, colorType }) => [-1, 0, 1, 2, 3, 4].map((filterType) =>
    ({ file: `${name}-filter${filterType}.png`, colorType, bitDepth: 8, filterType, expect: 'pixels' }))),
  { file: 'grey-key.png', colorType: 0, bitDepth: 8, filterType: -1, key: true, expect: 'pixels' },
  { file: 'colour-key.png', colorType: 2, bitDepth: 8, filterType: -1, key: true, expect: 'pixels' },
  { file: 'colour-alpha-16.png', colorType: 6, bitDepth: 16, filterType: -1, expect: 'bitmap' },
];

// In the page: each file through a worker and through the browser's decoder into a texture,
// read back; what differs.
async function compareInPage(source, files) {
  const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  const gl = document.createElement('canvas').getContext('webgl');
  const readTexture = (source, width, height) => {
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    if (source instanceof Uint8Array) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, source);
    else gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
    const framebuffer = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    const out = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, out);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.deleteFramebuffer(framebuffer);
    gl.deleteTexture(texture);
    return out;
  };
  const results = [];
  for (const [id, file] of files.entries()) {
    const bytes = new Uint8Array(await (await fetch(file)).arrayBuffer());
    const type = file.endsWith('.png') ? 'image/png' : 'image/jpeg';
    const expected = await createImageBitmap(new Blob([bytes], { type }), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const want = readTexture(expected, expected.width, expected.height);
    const picture = await new Promise((resolve) => {
      worker.onmessage = (e) => resolve(e.data.picture);
      worker.postMessage({ id, bytes, type }, [bytes.buffer]);
    });
    const result = { file, size: `${expected.width}x${expected.height}` };
    if (!picture) {
      result.how = 'nothing';
    } else {
      result.how = picture.pixels ? 'pixels' : 'bitmap';
      const { width, height } = picture.pixels ? picture : picture.bitmap;
      result.got = `${width}x${height}`;
      if (result.got === result.size) {
        const got = readTexture(picture.pixels ?? picture.bitmap, width, height);
        result.differing = got.reduce((n, value, i) => n + (value !== want[i]), 0);
      }
    }
    results.push(result);
  }
  worker.terminate();
  return results;
}

test('the picture workers give the browser\'s own pixels for every kind of picture', { timeout: 240_000 }, async (t) => {
  assertSiteBuilt();
  const made = await mkdtemp(path.join(os.tmpdir(), 'kestrand-pictures-'));
  t.after(() => rm(made, { recursive: true, force: true }));
  await writeFile(path.join(made, 'blank.html'), '<!doctype html><title>pictures</title>\n');
  for (const { file, colorType, bitDepth, filterType, key } of MADE) {
    const png = writePng(colorType, bitDepth, filterType);
    await writeFile(path.join(made, file), key ? withColourKey(png) : png);
  }
  const server = await serve(made, { assets: path.join(REPO, 'assets') });
  t.after(() => server.close());
  const chromium = await launch();
  t.after(() => chromium.close());
  const { page, log } = await openPhonePage(chromium.browser);
  await page.goto(server.url + 'blank.html');

  const assets = (await readdir(path.join(REPO, 'assets'))).filter((name) => /\.(png|jpe?g)$/i.test(name)).sort();
  assert.ok(assets.some((name) => name.endsWith('.jpg')) && assets.some((name) => name.endsWith('.png')));
  const cases = [
    ...assets.map((name) => ({ file: `assets/${name}`, expect: 'pixels' })),
    ...MADE.map(({ file, expect }) => ({ file, expect })),
  ];
  const results = await page.evaluate(compareInPage, await workerSource(), cases.map((c) => c.file));
  for (const [i, result] of results.entries()) {
    assert.equal(result.how, cases[i].expect, `${result.file}: decoded as ${cases[i].expect}`);
    assert.equal(result.got, result.size, `${result.file}: its size`);
    assert.equal(result.differing, 0, `${result.file}: bytes differing from the browser's decoding`);
  }
  assert.deepEqual(log.pageErrors, []);
});
