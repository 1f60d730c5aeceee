// The program, compiled while the rest arrives.
export function compileProgram(file) {
  return fetch(file, { credentials: "same-origin" }).then(async (response) => {
    if (!response.ok) throw new Error(response.statusText);
    if (typeof WebAssembly.compileStreaming !== "function") return WebAssembly.compile(await response.arrayBuffer());
    try {
      return await WebAssembly.compileStreaming(response);
    } catch (e) {
      // Served as something else than application/wasm: compiled from its bytes instead.
      const again = await fetch(file, { credentials: "same-origin" });
      return WebAssembly.compile(await again.arrayBuffer());
    }
  });
}
