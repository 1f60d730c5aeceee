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
