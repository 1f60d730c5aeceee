// The player's language, downloaded alone: its catalogue and question bank, fetched as the page
// starts and written where the program reads them (/lang/<code>.po, /lang/<code>/questions.json).
// A language the site does not ship, or one that cannot be fetched, leaves English.

// {code, catalogue, bank, fetched: [{name, body}]} with the files' bytes, or null.
export function fetchLanguage(code, languages) {
  const files = languages && Object.prototype.hasOwnProperty.call(languages, code) ? languages[code] : null;
  if (!files || !files.catalogue) return Promise.resolve(null);
  const get = (name) => (name
    ? fetch(name, { credentials: "same-origin" }).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null)
    : Promise.resolve(null));
  return Promise.all([get(files.catalogue), get(files.bank)]).then(([catalogue, bank]) =>
    (catalogue ? {
      code, catalogue, bank,
      fetched: [{ name: files.catalogue, body: catalogue }, { name: files.bank, body: bank }].filter((f) => f.body),
    } : null));
}

export function writeLanguage(FS, language) {
  if (!language) return;
  FS.mkdirTree(`/lang/${language.code}`);
  FS.writeFile(`/lang/${language.code}.po`, new Uint8Array(language.catalogue));
  if (language.bank) FS.writeFile(`/lang/${language.code}/questions.json`, new Uint8Array(language.bank));
}

// Once the worker answers the page, handed to it to keep for offline play (not downloaded again).
export function keepLanguage(language, offlineReady) {
  Promise.all([language, offlineReady]).then(([files, ready]) => {
    const worker = ready && files ? navigator.serviceWorker.controller : null;
    if (!worker) return;
    worker.postMessage({ kind: "keep-language", files: files.fetched });
  });
}
