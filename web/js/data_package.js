// The packages the page fetches for the program: its own (kestrand.data: the tap's sound, the
// title words' faces) and the page's (the title's pictures, then the rest).

// Reads the response's body into `bytes`, calling step(received) after each piece; fails unless
// it is exactly their length.
async function readInto(response, bytes, step) {
  if (!response.ok || !response.body) throw new Error(response.statusText);
  const reader = response.body.getReader();
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (received + value.length > bytes.length) throw new Error("a package is larger than this page knows");
    bytes.set(value, received);
    received += value.length;
    step(received);
  }
  if (received !== bytes.length) throw new Error("a package is smaller than this page knows");
}

// NOTE: the program's package is read here, into the buffer the program takes as its package
// when its script runs (its files are views of that buffer); meanwhile it compiles and starts
// up, and it runs once the last byte is in. Without its size, the program fetches it itself.
// {bytes (null then), done: a promise of the last byte}.
export function fetchPackage(file, size, { progress }) {
  const bytes = size > 0 ? new Uint8Array(size) : null;
  const done = !bytes ? Promise.resolve() : fetch(file, { credentials: "same-origin" })
    .then((response) => readInto(response, bytes, (received) => progress(received / bytes.length)))
    .then(() => performance.mark("kestrand:package"));
  return { bytes, done };
}

// NOTE: the page's own packages hold files the program reads from its file system: each is
// there from the start (the program's preRun), empty, so the program knows it is coming, and is
// filled as soon as its last byte is in. A read of one still empty waits (wait(path), which the
// program calls), the page showing a loading card meanwhile.
// info: {file, size, files: [{filename, start, end}]}; waiting(n): n reads are waiting;
// arrived(filename, bytes): a file is in.
// mark: the performance mark of its last byte.
export function pagePackage(info, { progress = () => {}, waiting = () => {}, arrived = () => {}, mark = null } = {}) {
  const files = info && info.size > 0 ? [...info.files].sort((x, y) => x.end - y.end) : [];
  const left = new Set(files.map((f) => f.filename));
  const waiters = new Map();  // path -> [resolve]
  let FS = null;
  let delivered = 0;  // files[0 .. delivered) are in
  let bytes = null;
  let finish;
  const all = new Promise((resolve) => (finish = resolve));
  if (!files.length) finish();
  if (mark) all.then(() => performance.mark(mark));

  const contents = ({ start, end }) => bytes.subarray(start, end);
  function deliver(received) {
    while (delivered < files.length && files[delivered].end <= received) {
      const file = files[delivered++];
      if (FS) FS.writeFile(file.filename, contents(file), { canOwn: true });
      left.delete(file.filename);
      arrived(file.filename, contents(file));
      for (const resolve of waiters.get(file.filename) || []) resolve();
      if (waiters.delete(file.filename)) waiting(waiters.size);
    }
    if (delivered === files.length) finish();
  }

  async function download() {
    const response = await fetch(info.file, { credentials: "same-origin" });
    await readInto(response, bytes, (received) => {
      progress(received / bytes.length);
      deliver(received);
    });
  }

  return {
    all,
    size: files.length ? info.size : 0,
    get done() { return left.size === 0; },
    pending: (path) => left.has(path),
    // Resolves once the file is in (fetched now if it was not yet begun).
    wait(path) {
      if (!left.has(path)) return Promise.resolve();
      this.start();
      return new Promise((resolve) => {
        waiters.set(path, [...(waiters.get(path) || []), resolve]);
        waiting(waiters.size);
      });
    },
    // Before the program starts (its preRun): every file, empty until it is in.
    place(fileSystem) {
      FS = fileSystem;
      files.forEach((file, i) => {
        FS.mkdirTree(file.filename.slice(0, file.filename.lastIndexOf("/")));
        FS.writeFile(file.filename, i < delivered ? contents(file) : new Uint8Array(0), { canOwn: i < delivered });
      });
    },
    // A download that fails is tried again, a little later each time, for as long as the page
    // is open (a screen that needs one of its files waits under the loading card).
    start() {
      if (!files.length || bytes) return;
      bytes = new Uint8Array(info.size);
      const attempt = (pause) => download().catch(() => {
        if (left.size === 0) return;
        setTimeout(() => attempt(Math.min(30_000, pause * 2)), pause);
      });
      attempt(2000);
    },
  };
}

// Several packages as one, for the program (Module.laterFiles): done once `packs` are in; the
// `spare` ones hold files it is not expected to read (the title's pictures for another screen than this one).
export function allPackages(packs, spare = []) {
  const holding = (path) => [...packs, ...spare].find((pack) => pack.pending(path));
  return {
    get done() { return packs.every((pack) => pack.done); },
    pending: (path) => Boolean(holding(path)),
    wait: (path) => (holding(path) ? holding(path).wait(path) : Promise.resolve()),
  };
}
