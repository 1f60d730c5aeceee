// Copies of the built site standing for other builds, without compiling again: a file's content
// changed, then stamped with a new version as the build stamps it (site.json and sw.js).
import { createHash } from 'node:crypto';
import { cp, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { SITE } from './project.js';

export async function siteInfo(dir) {
  return JSON.parse(await readFile(path.join(dir, 'site.json'), 'utf8'));
}

/** The version the build gives these files: SHA-256 over each name, a zero byte and the content. */
export async function versionOf(dir, files) {
  const hash = createHash('sha256');
  for (const name of files) {
    hash.update(name);
    hash.update(Buffer.from([0]));
    hash.update(await readFile(path.join(dir, name)));
  }
  return hash.digest('hex').slice(0, 16);
}

/**
 * Copies the built site into `dir` without its compressed copies (a changed file would still
 * be sent as it was); resolves to its version.
 */
export async function copySite(dir) {
  await cp(SITE, dir, { recursive: true, filter: (file) => !/\.(gz|br)$/.test(file) });
  return (await siteInfo(dir)).version;
}

/** Stamps the files of `dir` with the version they now hash to; resolves to it. */
export async function restamp(dir) {
  const info = await siteInfo(dir);
  const version = await versionOf(dir, info.files);
  for (const name of ['site.json', 'sw.js']) {
    const file = path.join(dir, name);
    const text = await readFile(file, 'utf8');
    if (!text.includes(info.version)) throw new Error(`${name} does not hold the version ${info.version}`);
    await writeFile(file, text.replaceAll(info.version, version));
  }
  return version;
}

/**
 * Build B: the site with a marker in index.html that the page shows as
 * `<meta name="kestrand-test-build" content="NAME">`. Resolves to its version.
 */
export async function markedBuild(dir, name) {
  const version = await copySite(dir);
  const page = path.join(dir, 'index.html');
  const html = await readFile(page, 'utf8');
  const marked = html.replace('<head>', `<head>\n<meta name="kestrand-test-build" content="${name}">`);
  if (marked === html) throw new Error('index.html has no <head>');
  await writeFile(page, marked);
  const stamped = await restamp(dir);
  if (stamped === version) throw new Error('the marked build kept its version');
  return stamped;
}

/**
 * Puts the files of the build in `from` on the served folder `to`, the worker last, as an
 * upload would; `except` names files left as they were (a deploy not yet finished).
 */
export async function deploy(from, to, { except = [] } = {}) {
  const info = await siteInfo(from);
  for (const name of [...info.files, 'site.json', 'sw.js']) {
    if (!except.includes(name)) await cp(path.join(from, name), path.join(to, name));
  }
}

/** The marker of the build a page was opened with (null for the unmarked build). */
export async function pageBuild(page) {
  return page.evaluate(() => document.querySelector('meta[name="kestrand-test-build"]')?.content ?? null);
}

/** What the page gets for `file` right now (through its service worker), as its build marker. */
export async function servedBuild(page, file = 'index.html') {
  return page.evaluate(async (name) => {
    const html = await (await fetch(name)).text();
    return /name="kestrand-test-build" content="([^"]*)"/.exec(html)?.[1] ?? null;
  }, file);
}

/** The names of the page origin's caches. */
export async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

/** {url path: SHA-256 hex} of every entry of one cache, read in the page. */
export async function cacheContents(page, name) {
  return page.evaluate(async (cacheName) => {
    const cache = await caches.open(cacheName);
    const out = {};
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
      out[new URL(request.url).pathname] = [...hash].map((b) => b.toString(16).padStart(2, '0')).join('');
    }
    return out;
  }, name);
}

export async function fileHash(dir, name) {
  return createHash('sha256').update(await readFile(path.join(dir, name))).digest('hex');
}
