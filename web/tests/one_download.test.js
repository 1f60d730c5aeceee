// A first visit sends each file once: the service worker keeps what the page fetched from the
// browser's HTTP cache instead of downloading the site again beside it. And a first visit whose
// network went away once the page had its files still leaves a game that plays offline.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { launch } from './lib/chromium.js';
import { assertSiteBuilt, sleep } from './lib/fixture.js';
import { openPhonePage, touch, waitForGame, waitForScreen } from './lib/game_page.js';
import { SITE } from './lib/project.js';
import { serve } from './lib/server.js';

// What the page fetches itself; the worker adds the icons (and the worker's own script).
const PAGE_FILES = ['/index.html', '/kestrand.js', '/kestrand.wasm', '/kestrand.data', '/kestrand-title.data',
  '/kestrand-title@2x.data', '/kestrand-later.data'];

async function offlineReady(page) {
  return page.evaluate(() => Promise.race([
    window.kestrand.offlineReady,
    new Promise((resolve) => setTimeout(() => resolve('not within 30 s'), 30_000)),
  ]));
}

async function firstVisit(t, before) {
  assertSiteBuilt();
  const server = await serve(SITE, {}, { before });
  t.after(() => server.close());
  const chromium = await launch();
  t.after(() => chromium.close());
  const { page, log } = await openPhonePage(chromium.browser);
  await page.goto(`${server.url}index.html`);
  await waitForGame(page);
  await waitForScreen(page, 'start');
  assert.equal(await offlineReady(page), true, 'the service worker has kept the site');
  return { server, page, log };
}

test('a first visit sends each file once, no more than 1.05x the bytes of the files', { timeout: 120_000 }, async (t) => {
  const { server, log } = await firstVisit(t);
  const sent = new Map();
  for (const { path, status, bytes } of server.requests) {
    if (status !== 200) continue;
    const entry = sent.get(path) ?? { count: 0, bytes: 0, each: bytes };
    entry.count += 1;
    entry.bytes += bytes;
    sent.set(path, entry);
  }
  for (const file of PAGE_FILES) assert.equal(sent.get(file)?.count, 1, `${file} was sent once`);
  // Compressed where the browser takes it: the .wasm as gzip, not whole.
  assert.ok(sent.get('/kestrand.wasm').each < 0.5 * (await import('node:fs')).statSync(`${SITE}/kestrand.wasm`).size,
    'the program was sent compressed');
  const total = [...sent.values()].reduce((n, entry) => n + entry.bytes, 0);
  const once = [...sent.values()].reduce((n, entry) => n + entry.each, 0);
  assert.ok(total <= 1.05 * once, `${total} bytes sent for ${once} bytes of files`);
  assert.deepEqual(log.pageErrors, []);
  assert.deepEqual(log.errors, []);
});

test('a first visit cut off once the page has its files still plays offline', { timeout: 120_000 }, async (t) => {
  // Each of the page's own files is answered once; the second time the network is gone.
  const asked = new Set();
  const { server, page, log } = await firstVisit(t, async (urlPath) => {
    const file = urlPath === '/' ? '/index.html' : urlPath;
    if (!PAGE_FILES.includes(file)) return undefined;
    if (asked.has(file)) return 503;
    asked.add(file);
    return undefined;
  });
  assert.deepEqual(server.requests.filter((r) => r.status === 503), [], 'no file was asked for twice');
  await page.setOfflineMode(true);
  await server.close();
  log.lines.length = 0;
  await page.reload();
  await waitForGame(page);
  await waitForScreen(page, 'start');
  await sleep(1000);
  await touch(page, 'start');
  await waitForScreen(page, 'ques1');
  assert.deepEqual(log.pageErrors, []);
});
