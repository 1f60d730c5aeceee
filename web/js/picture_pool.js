// NOTE: the pictures are decoded by workers of the page's own, side by side, and come back as
// bytes: a decode begun on the page's thread would need it at each of its steps, and it is
// busiest exactly then; and WebGL takes bytes in a fraction of the time it takes to read a
// bitmap of the same picture. A worker takes about a tenth of a second to start: they are made
// first of all.
const PICTURE_WORKERS = 4;

// A decode(bytes, type) that resolves to {width, height, pixels} or {bitmap} (null where the
// picture cannot be read), with stop(); null where the browser cannot make workers.
export function picturePool(source) {
  try {
    const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    const waiting = new Map();
    const workers = [];
    for (let i = 0; i < PICTURE_WORKERS; i++) {
      const worker = new Worker(url);
      worker.queued = 0;  // bytes given it and not yet back
      worker.onmessage = (e) => {
        const { resolve, size } = waiting.get(e.data.id);
        waiting.delete(e.data.id);
        worker.queued -= size;
        resolve(e.data.picture);
      };
      workers.push(worker);
    }
    URL.revokeObjectURL(url);
    let next = 0;
    const decode = (bytes, type) => new Promise((resolve) => {
      const id = next++;
      waiting.set(id, { resolve, size: bytes.length });
      const worker = workers.reduce((least, w) => (w.queued < least.queued ? w : least));
      worker.queued += bytes.length;
      worker.postMessage({ id, bytes, type }, [bytes.buffer]);
    });
    decode.stop = () => workers.forEach((worker) => worker.terminate());
    return decode;
  } catch (e) {
    return null;
  }
}
