// The game in the player's language in the browser: from ?lang= or navigator.languages, English
// otherwise, with only that language's catalogue and bank downloaded, and the same console lines
// as the desktop in that language.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { runDesktop } from './lib/desktop.js';
import { siteAndBrowser } from './lib/fixture.js';
import { openPhonePage, waitForGame } from './lib/game_page.js';
import { sleep } from './lib/fixture.js';

const RUN_MS = 120_000;
// Question one's prompt, then the reload screen, in each language.
const SHOWN = {
  en: ['In which town was Kestrand born and raised?', 'Loading...'],
  de: ['In welcher Stadt ist Kestrand geboren und aufgewachsen?', 'Wird geladen ...'],
  fr: ['Dans quelle ville Kestrand est-elle née et a-t-elle grandi ?', 'Chargement...'],
  ru: ['В каком городе Kestrand родилась и выросла?', 'Загрузка...'],
};
const script = (lang) => ['tap start', `expect-text ${SHOWN[lang][0]}`, 'goto sceneRestart',
  `expect-text ${SHOWN[lang][1]}`];

async function play(t, { query = '', languages = null, lang }) {
  const site = await siteAndBrowser(t);
  const lines = script(lang);
  const drive = await site.writeScript('script.txt', lines);
  const { page, log } = await openPhonePage(site.browser);
  if (languages) {
    await page.evaluateOnNewDocument((wishes) => {
      Object.defineProperty(navigator, 'languages', { get: () => wishes });
    }, languages);
  }
  await page.goto(`${site.url}index.html?drive=${encodeURIComponent(drive)}&time-scale=0&seed=7${query}`);
  await page.waitForFunction(() => window.kestrandExitCode !== undefined, { timeout: RUN_MS, polling: 200 });
  const code = await page.evaluate(() => window.kestrandExitCode);
  const fetched = site.server.requests.map((r) => r.path).filter((p) => p.includes('/lang/'));
  const link = await page.evaluate(() => {
    const a = document.getElementById('biography');
    return { href: a.getAttribute('href'), text: a.textContent, status: document.getElementById('status').textContent };
  });
  const story = await page.evaluate((href) => fetch(href).then((r) => r.text()), link.href);
  return { code, log, lines, fetched, link, story };
}

const cases = [
  { name: '?lang=ru', query: '&lang=ru', lang: 'ru' },
  { name: 'the browser\'s first shipped language', languages: ['pt-BR', 'fr-CA', 'de'], lang: 'fr' },
  { name: 'German as the browser asks for it', languages: ['de-AT'], lang: 'de' },
  { name: 'English before any other', languages: ['en-GB', 'de'], lang: 'en' },
  { name: 'no shipped language', languages: ['ja'], lang: 'en' },
];

for (const c of cases) {
  test(`${c.name}: the game speaks ${c.lang}, downloads that language alone and prints what the desktop prints`, { timeout: RUN_MS + 60_000 }, async (t) => {
    const web = await play(t, c);
    assert.equal(web.code, 0, [...web.log.errors, ...web.log.pageErrors].join('\n'));
    // The loading page links the biography in the player's language.
    const title = { en: 'Kestrand: a biography', de: 'Kestrand: eine Biografie', fr: 'Kestrand : une biographie', ru: 'Kestrand: биография' }[c.lang];
    const status = { en: 'Loading…', de: 'Wird geladen …', fr: 'Chargement…', ru: 'Загрузка…' }[c.lang];
    assert.deepEqual(web.link, { href: c.lang === 'en' ? 'biography.html' : `biography.${c.lang}.html`, text: title, status });
    assert.ok(web.story.includes(`<title>${title}</title>`), web.story.slice(0, 400));
    if (c.lang === 'en') {
      assert.deepEqual(web.fetched, []);
    } else {
      assert.equal(web.fetched.length, 2, web.fetched.join(' '));
      for (const file of web.fetched) assert.match(file, new RegExp(`/lang/${c.lang}-[0-9a-f]+\\.(po|json)$`));
    }
    const desktop = await runDesktop(web.lines, { args: [`--lang=${c.lang}`] });
    t.after(desktop.cleanup);
    assert.equal(desktop.code, 0, desktop.stderr.join('\n'));
    assert.deepEqual(web.log.lines, desktop.stdout);
    assert.deepEqual(web.log.pageErrors, []);
    // Nothing missing on the way, a fallback face above all.
    assert.deepEqual(web.log.errors, []);
  });
}

test('an unknown ?lang= plays in English and says so', { timeout: RUN_MS + 60_000 }, async (t) => {
  const web = await play(t, { query: '&lang=xx', lang: 'en' });
  assert.equal(web.code, 0, web.log.errors.join('\n'));
  assert.deepEqual(web.fetched, []);
  assert.ok(web.log.errors.includes('kestrand: no language "xx"; playing in English'), web.log.errors.join('\n'));
});

test('a language played once plays again offline, from what the page handed the worker', { timeout: RUN_MS + 60_000 }, async (t) => {
  const { url, browser, server } = await siteAndBrowser(t);
  const { page, log } = await openPhonePage(browser);
  await page.goto(`${url}index.html?lang=de`);
  await waitForGame(page);
  const germanOnline = await page.waitForFunction(() => String(window.kestrand.dump()).includes('"Bewerten"'),
    { timeout: 20_000, polling: 200 }).then(() => true, () => false);
  assert.ok(germanOnline, 'the title in German');
  const ready = await page.evaluate(() => Promise.race([window.kestrand.offlineReady,
    new Promise((resolve) => setTimeout(() => resolve('not within 20 s'), 20_000))]));
  assert.equal(ready, true);
  await sleep(1000);
  const downloads = server.requests.filter((r) => r.path.includes('/lang/')).length;
  assert.equal(downloads, 2, 'each of the language\'s files downloaded once');
  await page.setOfflineMode(true);
  await server.close();
  log.errors.length = 0;
  await page.reload();
  await waitForGame(page);
  const german = await page.waitForFunction(() => String(window.kestrand.dump()).includes('"Bewerten"'),
    { timeout: 20_000, polling: 200 }).then(() => true, () => false);
  assert.ok(german, `the title in German; ${log.errors.join(' ')}`);
  assert.deepEqual(log.pageErrors, []);
});

test('the page\'s own words are the player\'s language, its console line English', { timeout: 90_000 }, async (t) => {
  const { url, browser } = await siteAndBrowser(t);
  const { page, log } = await openPhonePage(browser);
  await page.evaluateOnNewDocument(() => delete globalThis.WebAssembly);
  await page.goto(`${url}index.html?lang=fr`);
  await page.waitForFunction(() => document.body.innerText.includes('WebAssembly'), { timeout: 30_000, polling: 100 });
  const shown = await page.evaluate(() => document.body.innerText.trim());
  assert.match(shown, /a besoin de WebAssembly/);
  assert.ok(log.errors.some((line) => line.startsWith('kestrand: Kestrand Trivia needs WebAssembly')), log.errors.join('\n'));
});
