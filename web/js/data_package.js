// NOTE: the data package (the assets and fonts) is read here, into the buffer the program takes
// as its package when its script runs (its files are views of that buffer); meanwhile it
// compiles and starts up, and it runs once the last byte is in. Read here also for the loading
// bar and the title's pictures. Without its size, the program fetches it itself.
// {bytes (null then), done: a promise of the last byte}.
export function fetchPackage(file, size, { progress, arrived }) {
  const bytes = size > 0 ? new Uint8Array(size) : null;
  const done = !bytes ? Promise.resolve() : fetch(file, { credentials: "same-origin" }).then(async (response) => {
    if (!response.ok || !response.body) throw new Error(response.statusText);
    let received = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done: end, value } = await reader.read();
      if (end) break;
      if (received + value.length > bytes.length) throw new Error("the package is larger than this page knows");
      bytes.set(value, received);
      received += value.length;
      progress(received / bytes.length);
      arrived(bytes, received);
    }
    if (received !== bytes.length) throw new Error("the package is smaller than this page knows");
    performance.mark("kestrand:package");
  });
  return { bytes, done };
}

// NOTE: what the title does not need comes in a package of its own, fetched once the program and
// the first package are in (so that it takes nothing of the link from them), while the player
// looks at the title. Each of its files is there from the start, empty, so the program knows it
// is coming; it is filled as soon as its last byte is in. A read of one still empty waits
// (wait(path), which the program calls), the page showing a loading card meanwhile.
// info: {file, size, files: [{filename, start, end}]}; waiting(n): n reads are waiting.
export function laterPackage(info, { progress, waiting }) {
  const files = info && info.size > 0 ? [...info.files].sort((x, y) => x.end - y.end) : [];
  const left = new Set(files.map((f) => f.filename));
  const waiters = new Map();  // path -> [resolve]
  let FS = null;
  let delivered = 0;  // files[0 .. delivered) are in
  let bytes = null;
  let finish;
  const all = new Promise((resolve) => (finish = resolve));
  if (!files.length) finish();

  function deliver(received) {
    while (delivered < files.length && files[delivered].end <= received) {
      const { filename, start, end } = files[delivered++];
      FS.writeFile(filename, bytes.subarray(start, end), { canOwn: true });
      left.delete(filename);
      for (const resolve of waiters.get(filename) || []) resolve();
      if (waiters.delete(filename)) waiting(waiters.size);
    }
    if (delivered === files.length) finish();
  }

  async function download() {
    const response = await fetch(info.file, { credentials: "same-origin" });
    if (!response.ok || !response.body) throw new Error(response.statusText);
    const reader = response.body.getReader();
    let received = 0;
    for (;;) {
      const { done: end, value } = await reader.read();
      if (end) break;
      if (received + value.length > bytes.length) throw new Error("the later package is larger than this page knows");
      bytes.set(value, received);
      received += value.length;
      progress(received / bytes.length);
      deliver(received);
    }
    if (received !== bytes.length) throw new Error("the later package is smaller than this page knows");
    performance.mark("kestrand:later");
  }

  return {
    all,
    get done() { return left.size === 0; },
    pending: (path) => left.has(path),
    // Resolves once the file is in.
    wait(path) {
      if (!left.has(path)) return Promise.resolve();
      return new Promise((resolve) => {
        waiters.set(path, [...(waiters.get(path) || []), resolve]);
        waiting(waiters.size);
      });
    },
    // Before the program starts (its preRun): every file that comes later, empty for now.
    place(fileSystem) {
      FS = fileSystem;
      for (const { filename } of files) {
        FS.mkdirTree(filename.slice(0, filename.lastIndexOf("/")));
        FS.writeFile(filename, new Uint8Array(0));
      }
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
