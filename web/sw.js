// Keeps every file of the site so the game plays again with no network. The cache is named
// after the build's contents (the version is a hash of its files): a new build downloads into
// a cache of its own, whole and checked, before it takes over; pages opened before that go on
// with the files of the build they started with until they are reloaded or closed, and an old
// build's cache is dropped once no open page uses it.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "kestrand-" + VERSION;
const FILES = @FILES@;
// Beside the files in each build's cache: the ids of the pages that build opened.
const PAGES = new URL("./.pages", self.location).href;

self.addEventListener("install", (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim().then(adoptStrays).then(dropUnused));
});

// A language is downloaded only by a player who speaks it, by the page, which hands its files
// over to be kept with this build for offline play.
const LANGUAGE_FILE = /^lang\/[a-z]+-[0-9a-f]+\.(po|json)$/;
self.addEventListener("message", (event) => {
  const files = event.data && event.data.kind === "keep-language" ? event.data.files : null;
  if (!Array.isArray(files)) return;
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(files
    .filter((file) => LANGUAGE_FILE.test(file.name) && file.body instanceof ArrayBuffer)
    .map((file) => cache.put(new URL(file.name, self.location).href, new Response(file.body, {
      headers: { "Content-Type": file.name.endsWith(".po") ? "text/plain; charset=utf-8" : "application/json" },
    }))))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(event));
});

// Gets every file, checks that together they are this build (a host part-way through an upload
// would otherwise hand out a mix of two builds), and only then stores them. Any failure fails
// the install: the build in use stays in charge, and the next visit tries again.
// NOTE: the first build a browser keeps is the one its page has just fetched: its files come
// from the HTTP cache, so they cross the network once (a file the page did not use, or one the
// cache let go, is fetched). A newer build is always downloaded past the HTTP cache, and so is
// the first one where the cache held a mix of builds.
async function fill() {
  const names = FILES.filter((name) => name !== "./");
  const first = !(await caches.keys()).some((name) => name.startsWith("kestrand-"));
  let files = await download(names, first ? "force-cache" : "reload");
  let found = await digest(files);
  if (found !== VERSION && first) {
    files = await download(names, "reload");
    found = await digest(files);
  }
  if (found !== VERSION) throw new Error(`the site's files are build ${found}, not ${VERSION}`);

  const existed = await caches.has(CACHE);
  const cache = await caches.open(CACHE);
  try {
    for (const { name, headers, body } of files) {
      // NOTE: fresh responses, never the fetched ones: a response that came through a redirect
      // (hosts that send index.html to ./) is refused by the browser for a page's navigation.
      await cache.put(name, new Response(body, { headers: storedHeaders(headers) }));
      if (name === "index.html" && FILES.includes("./")) await cache.put("./", new Response(body, { headers: storedHeaders(headers) }));
    }
  } catch (error) {
    if (!existed) await caches.delete(CACHE);
    throw error;
  }
}

function download(names, cache) {
  return Promise.all(names.map(async (name) => {
    const response = await fetch(new Request(name, { cache }));
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    return { name, headers: response.headers, body: await response.arrayBuffer() };
  }));
}

// A body kept is the file itself, already decoded: what said how it was sent is left out.
function storedHeaders(headers) {
  const kept = new Headers(headers);
  for (const name of ["Content-Encoding", "Content-Length", "Transfer-Encoding"]) kept.delete(name);
  return kept;
}

// The build's version: the start of SHA-256 over each file's name, a zero byte and its content.
async function digest(files) {
  const text = new TextEncoder();
  const parts = files.flatMap((file) => [text.encode(file.name), new Uint8Array([0]), new Uint8Array(file.body)]);
  const hash = await crypto.subtle.digest("SHA-256", await new Blob(parts).arrayBuffer());
  return [...new Uint8Array(hash).slice(0, 8)].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

async function answer(event) {
  const request = event.request;
  const navigate = request.mode === "navigate";
  let cacheName = CACHE;
  if (navigate) {
    // A page opens with this build, whatever its query (?drive=..., ?seed=...).
    if (event.resultingClientId) event.waitUntil(remember(event.resultingClientId));
  } else {
    event.waitUntil(dropUnused());
    cacheName = await buildOf(event.clientId);
  }
  const hit = await caches.match(request, { cacheName, ignoreSearch: navigate });
  return hit || fetch(request);
}

async function pagesOf(cacheName) {
  try {
    const record = await caches.match(PAGES, { cacheName });
    return record ? await record.json() : [];
  } catch {
    return [];
  }
}

// The ids of the pages this build opened; writes are queued so none is lost.
let mine = null;
let writing = Promise.resolve();
function myPages() {
  mine = mine || pagesOf(CACHE).then((ids) => new Set(ids));
  return mine;
}

function remember(...ids) {
  writing = writing.then(async () => {
    const pages = await myPages();
    const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((c) => c.id));
    for (const id of pages) if (!open.has(id)) pages.delete(id);
    for (const id of ids) pages.add(id);
    const cache = await caches.open(CACHE);
    await cache.put(PAGES, new Response(JSON.stringify([...pages]), { headers: { "Content-Type": "application/json" } }));
  }).catch(() => {});
  return writing;
}

// The cache of the build a page started with: this one, or an older one still kept for it.
async function buildOf(clientId) {
  if (!clientId || (await myPages()).has(clientId)) return CACHE;
  for (const name of await caches.keys()) {
    if (older(name) && (await pagesOf(name)).includes(clientId)) return name;
  }
  return CACHE;
}

function older(name) {
  return name.startsWith("kestrand-") && name !== CACHE;
}

// Pages that no build opened (the first visit, served by the network) now belong to this one.
async function adoptStrays() {
  const claimed = new Set();
  for (const name of (await caches.keys()).filter(older)) for (const id of await pagesOf(name)) claimed.add(id);
  const strays = (await self.clients.matchAll({ includeUncontrolled: true })).map((c) => c.id).filter((id) => !claimed.has(id));
  await remember(...strays);
}

async function dropUnused() {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((c) => c.id));
  for (const name of (await caches.keys()).filter(older)) {
    if (!(await pagesOf(name)).some((id) => open.has(id))) await caches.delete(name);
  }
}
