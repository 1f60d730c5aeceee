// Counter boxes kept in the browser's IndexedDB read as the desktop reads the same files:
// a damaged record reads as absent (and is mended), a good one is used as it is.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { runDesktop } from './lib/desktop.js';
import { siteAndBrowser, sleep } from './lib/fixture.js';
import { openPhonePage, waitForGame, waitForScreen } from './lib/game_page.js';

const FOLDER = '/libsdl/fernwick/kestrand';

// Writes (or, with null, reads) the records of the boxes in the page's IndexedDB.
async function records(page, boxes) {
  return page.evaluate(
    (folder, wanted) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/libsdl');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
          const out = {};
          for (const [name, text] of Object.entries(wanted)) {
            const key = `${folder}/${name}.json`;
            if (text === null) {
              const get = store.get(key);
              get.onsuccess = () => (out[name] = get.result ? new TextDecoder().decode(get.result.contents) : null);
            } else {
              store.put({ timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(text) }, key);
            }
          }
          store.transaction.oncomplete = () => {
            db.close();
            resolve(out);
          };
          store.transaction.onerror = () => reject(store.transaction.error);
        };
      }),
    FOLDER,
    boxes,
  );
}

async function startUpLines(page, log, load) {
  log.lines.length = 0;
  log.errors.length = 0;
  await load();
  await waitForGame(page);
  await waitForScreen(page, 'start');
  const end = Date.now() + 10_000;
  while (log.lines.filter((l) => l === '50').length < 1 && Date.now() < end) await sleep(100);
  return [...log.lines];
}

const CASES = [
  { name: 'garbage', boxes: { skips: 'garbage', removes: '{"removes":3}\n', hints: '{"hints":7}\n' } },
  { name: 'out of range', boxes: { skips: '{"skips":-1}', removes: '{"removes":0}\n', hints: '{"hints":2147483648}' } },
  { name: 'empty and truncated', boxes: { skips: '', removes: '{"removes":', hints: '{"hints":4}\n' } },
];

test('boxes in IndexedDB read as the same files do on the desktop', { timeout: 180_000 }, async (t) => {
  const { url, browser } = await siteAndBrowser(t);
  const { page, log } = await openPhonePage(browser);
  await startUpLines(page, log, () => page.goto(url));

  for (const { name, boxes } of CASES) {
    const desktop = await runDesktop(['expect-screen start'], { boxes });
    t.after(desktop.cleanup);
    assert.equal(desktop.code, 0, desktop.stderr.join('\n'));

    await records(page, boxes);
    const lines = await startUpLines(page, log, () => page.reload());
    assert.deepEqual(lines, desktop.stdout, name);
    t.diagnostic(`${name}: start-up printed ${lines.slice(0, -50).join(' ')}`);
    for (const box of Object.keys(boxes)) {
      const said = desktop.stderr.some((l) => l.includes(`${box}.json`));
      assert.equal(log.errors.some((l) => l.startsWith('kestrand: ') && l.includes(`${box}.json`)), said,
        `${name}: a diagnostic about ${box}.json on both or neither\n${log.errors.join('\n')}`);
    }
    // What the desktop mended on disk is mended in the browser too.
    await sleep(500);
    const stored = await records(page, { skips: null, removes: null, hints: null });
    const files = await desktop.boxes();
    assert.deepEqual(stored, files, name);
  }
});
