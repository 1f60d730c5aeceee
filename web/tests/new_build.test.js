// A new build on the server replaces the one a player has: downloaded whole in the background
// while the old one keeps playing, taking over only once complete and checked, at the next
// page load; the old build's cache goes once no page uses it.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import {
  cacheContents, cacheNames, copySite, deploy, fileHash, markedBuild, pageBuild, servedBuild, siteInfo,
} from './lib/builds.js';
import { launch } from './lib/chromium.js';
import { assertSiteBuilt, sleep } from './lib/fixture.js';
import { openPhonePage, touch, waitForGame, waitForScreen } from './lib/game_page.js';
import { bank } from './lib/project.js';
import { serve } from './lib/server.js';

const SETTLE_MS = 1500;

/**
 * A served folder holding build A, build B beside it, a browser, and a gate on the server:
 * `gate.hold(path)` keeps that file's answers back until `gate.release()`; `gate.fail(path, how)`
 * answers it with a status or 'cut'.
 */
async function twoBuilds(t) {
  assertSiteBuilt();
  const dir = await mkdtemp(path.join(os.tmpdir(), 'kestrand-builds-'));
  t.after(() => rm(dir, { recursive: true, force: true }));
  const live = path.join(dir, 'live');
  const b = path.join(dir, 'b');
  const versionA = await copySite(live);
  const versionB = await markedBuild(b, 'B');

  const held = new Map();
  const failing = new Map();
  let release = null;
  let released = Promise.resolve();
  const gate = {
    hold(file) {
      released = new Promise((resolve) => (release = resolve));
      held.set('/' + file, 0);
    },
    release() {
      held.clear();
      release?.();
    },
    /** How many requests for a held file are waiting. */
    waiting: (file) => held.get('/' + file) ?? 0,
    fail: (file, how) => failing.set('/' + file, how),
    heal: () => failing.clear(),
  };
  const server = await serve(live, {}, {
    async before(urlPath) {
      if (failing.has(urlPath)) return failing.get(urlPath);
      if (held.has(urlPath)) {
        held.set(urlPath, held.get(urlPath) + 1);
        await released;
      }
      return undefined;
    },
  });
  t.after(() => server.close());
  const chromium = await launch();
  t.after(() => chromium.close());
  return { live, b, versionA, versionB, gate, server, browser: chromium.browser };
}

async function until(what, check, timeout = 30_000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`not within ${timeout} ms: ${what}`);
    await sleep(100);
  }
}

async function load(page, go) {
  await go();
  await waitForGame(page);
  await waitForScreen(page, 'start');
}

async function offlineReady(page) {
  const ready = await page.evaluate(() =>
    Promise.race([window.kestrand.offlineReady, new Promise((resolve) => setTimeout(() => resolve('late'), 20_000))]),
  );
  assert.equal(ready, true, 'the service worker has cached the site and controls the page');
}

// The worker's state as the page's registration shows it.
async function workers(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return { installing: !!registration?.installing, waiting: !!registration?.waiting, active: !!registration?.active };
  });
}

test('a new build downloads while the old one plays, then takes over at the next load', { timeout: 300_000 }, async (t) => {
  const { live, b, versionA, versionB, gate, server, browser } = await twoBuilds(t);
  const { page, log } = await openPhonePage(browser);
  await load(page, () => page.goto(server.url));
  await offlineReady(page);
  assert.equal(await pageBuild(page), null);
  assert.deepEqual(await cacheNames(page), [`kestrand-${versionA}`]);

  // B goes up; its biggest file is held back, so the visit below lands in the middle of the
  // update. The visit itself opens A, from A's cache, at once.
  gate.hold('kestrand.data');
  await deploy(b, live);
  await load(page, () => page.reload());
  assert.equal(await pageBuild(page), null, 'the visit opens the build the player has');
  await until('the new build downloading', () => gate.waiting('kestrand.data') > 0);
  assert.deepEqual(await workers(page), { installing: true, waiting: false, active: true });
  assert.deepEqual(await cacheNames(page), [`kestrand-${versionA}`], 'nothing of B is kept before all of it is here');

  await sleep(SETTLE_MS);
  await touch(page, 'start');
  await waitForScreen(page, 'ques1');
  await page.evaluate(() => {
    window.testTakeover = new Promise((resolve) =>
      navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true }));
  });
  gate.release();
  assert.equal(await page.evaluate(() => window.testTakeover), true, 'B takes over once downloaded');

  // B is in charge, but the page on show started with A and goes on with A's files.
  assert.equal(await servedBuild(page), null, 'a page keeps the files of the build it opened with');
  // A page opened now is B's, while the first goes on with A's.
  const { page: second } = await openPhonePage(browser);
  await load(second, () => second.goto(server.url));
  assert.equal(await pageBuild(second), 'B');
  assert.equal(await servedBuild(second), 'B');
  assert.equal(await servedBuild(page), null);
  await second.close();
  await sleep(SETTLE_MS);
  await touch(page, `answer${bank()[0].correctAnswer}`);
  await waitForScreen(page, 'next');
  const names = await cacheNames(page);
  assert.deepEqual(names.sort(), [`kestrand-${versionA}`, `kestrand-${versionB}`].sort(), 'A is kept while a page uses it');

  // B's cache holds every file of B's site, byte for byte.
  const cached = await cacheContents(page, `kestrand-${versionB}`);
  const { files } = await siteInfo(b);
  for (const name of files) assert.equal(cached['/' + name], await fileHash(b, name), name);
  assert.equal(cached['/'], await fileHash(b, 'index.html'), 'the site folder itself is B\'s page');

  // The next load is B's, whole: the page and what it asks for; then A's cache goes.
  await load(page, () => page.reload());
  assert.equal(await pageBuild(page), 'B');
  assert.equal(await servedBuild(page), 'B');
  await until('A\'s cache dropped', async () => (await cacheNames(page)).length === 1);
  assert.deepEqual(await cacheNames(page), [`kestrand-${versionB}`]);

  // Offline, B plays, also when the page is opened with a query.
  await page.setOfflineMode(true);
  await server.close();
  const drive = 'data:text/plain,' + encodeURIComponent('expect-screen start\ntap start\nexpect-screen ques1\n');
  await page.goto(`${server.url}?drive=${encodeURIComponent(drive)}&time-scale=0`);
  await page.waitForFunction(() => window.kestrandExitCode !== undefined, { timeout: 60_000, polling: 200 });
  assert.equal(await page.evaluate(() => window.kestrandExitCode), 0, log.errors.join('\n'));
  assert.equal(await pageBuild(page), 'B');
  assert.deepEqual(log.pageErrors, []);
});

// Updates that cannot complete: the build the player has stays, whole, and nothing of the
// broken one is kept; once the server is right, the next load brings the new build.
const BROKEN = [
  { name: 'a file missing', fail: ['kestrand.wasm', 404] },
  { name: 'a file cut off part-way', fail: ['kestrand.data', 'cut'] },
  { name: 'a file still the old build\'s (an upload not finished)', stale: 'index.html' },
];

test('a broken update leaves the old build playing, and a good one then replaces it', { timeout: 300_000 }, async (t) => {
  const { live, b, versionA, versionB, gate, server, browser } = await twoBuilds(t);
  const a = path.join(path.dirname(live), 'a');
  await copySite(a);
  const { page, log } = await openPhonePage(browser);
  await load(page, () => page.goto(server.url));
  await offlineReady(page);
  await deploy(b, live);

  for (const { name, fail, stale } of BROKEN) {
    if (fail) gate.fail(...fail);
    if (stale) await deploy(a, live, { except: [...(await siteInfo(a)).files.filter((f) => f !== stale), 'site.json', 'sw.js'] });
    const from = server.requests.length;
    const asked = (file) => server.requests.slice(from).some((r) => r.path === '/' + file);
    await load(page, () => page.reload());
    await until(`${name}: B's files asked for`, () => asked('sw.js') && asked(fail ? fail[0] : 'kestrand.data'));
    await until(`${name}: the install ends`, async () => !(await workers(page)).installing);
    assert.deepEqual(await workers(page), { installing: false, waiting: false, active: true }, name);
    assert.deepEqual(await cacheNames(page), [`kestrand-${versionA}`], name);
    assert.equal(await pageBuild(page), null, name);
    assert.equal(await servedBuild(page), null, name);
    gate.heal();
  }

  await deploy(b, live);
  await load(page, () => page.reload());
  await until('B in charge', async () => {
    const { installing, waiting } = await workers(page);
    return !installing && !waiting && (await cacheNames(page)).includes(`kestrand-${versionB}`);
  }, 60_000);
  await load(page, () => page.reload());
  assert.equal(await pageBuild(page), 'B');
  await until('A\'s cache dropped', async () => (await cacheNames(page)).length === 1);
  assert.deepEqual(await cacheNames(page), [`kestrand-${versionB}`]);
  assert.deepEqual(log.pageErrors, []);
});
