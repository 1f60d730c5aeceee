// PNG of 8 bits a sample, not interlaced, with no colour information a browser would act on:
// decoded here into RGBA bytes, exactly as the browser's own decoding gives them with no colour
// conversion and no premultiplied alpha (inflating is the browser's); null for any other kind.
export async function decodePng(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];
  if (bytes.length < 33 || SIGNATURE.some((b, i) => bytes[i] !== b)) return null;
  let width = 0, height = 0, depth = 0, type = -1, interlace = 0;
  let palette = null, transparency = null;
  const data = [];
  for (let at = 8; at + 12 <= bytes.length;) {
    const length = view.getUint32(at);
    const name = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (body.length !== length) return null;
    if (name === "IHDR" && length >= 13) {
      width = view.getUint32(at + 8);
      height = view.getUint32(at + 12);
      [depth, type] = [body[8], body[9]];
      interlace = body[12];
    } else if (name === "PLTE") {
      palette = body;
    } else if (name === "tRNS") {
      transparency = body;
    } else if (name === "IDAT") {
      data.push(body);
    } else if (name === "IEND") {
      break;
    } else if (["gAMA", "cHRM", "sRGB", "iCCP", "sBIT", "cICP"].includes(name)) {
      return null;
    }
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  if (!channels || depth !== 8 || interlace !== 0 || width === 0 || height === 0 || !data.length) return null;
  if (type === 3 && !palette) return null;
  const stream = new Blob(data).stream().pipeThrough(new DecompressionStream("deflate"));
  const raw = new Uint8Array(await new Response(stream).arrayBuffer());
  const stride = width * channels;
  if (raw.length < (stride + 1) * height) return null;
  const samples = unfilter(raw, width, height, channels);
  if (!samples) return null;
  const pixels = new Uint8Array(width * height * 4);
  const count = width * height;
  if (type === 3) {
    const colours = new Uint8Array(256 * 4);
    for (let i = 0; i < 256; i++) {
      if (3 * i + 2 < palette.length) colours.set(palette.subarray(3 * i, 3 * i + 3), 4 * i);
      colours[4 * i + 3] = transparency && i < transparency.length ? transparency[i] : 255;
    }
    const words = new Uint32Array(colours.buffer);
    const out = new Uint32Array(pixels.buffer);
    for (let i = 0; i < count; i++) out[i] = words[samples[i]];
    return { width, height, pixels };
  }
  // A colour key (16-bit samples, of which 8-bit pictures use the low byte) is transparent.
  const key = transparency && (type === 0 || type === 2) && transparency.length >= 2 * channels
    ? Array.from({ length: channels }, (_, c) => transparency[2 * c + 1]) : null;
  for (let i = 0, s = 0, d = 0; i < count; i++, s += channels, d += 4) {
    if (channels <= 2) {
      pixels[d] = pixels[d + 1] = pixels[d + 2] = samples[s];
      pixels[d + 3] = channels === 2 ? samples[s + 1] : 255;
    } else {
      pixels[d] = samples[s];
      pixels[d + 1] = samples[s + 1];
      pixels[d + 2] = samples[s + 2];
      pixels[d + 3] = channels === 4 ? samples[s + 3] : 255;
    }
    if (key && key.every((k, c) => samples[s + c] === k)) pixels[d + 3] = 0;
  }
  return { width, height, pixels };
}

// The rows unfiltered, each against the one above (zeros above the first); null for an
// unknown filter.
function unfilter(raw, width, height, channels) {
  const stride = width * channels;
  const rows = new Uint8Array(stride * (height + 1));
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = y * (stride + 1) + 1;
    const out = (y + 1) * stride, up = y * stride;
    if (filter === 0) {
      rows.set(raw.subarray(src, src + stride), out);
    } else if (filter === 1) {
      for (let x = 0; x < channels; x++) rows[out + x] = raw[src + x];
      for (let x = channels; x < stride; x++) rows[out + x] = raw[src + x] + rows[out + x - channels];
    } else if (filter === 2) {
      for (let x = 0; x < stride; x++) rows[out + x] = raw[src + x] + rows[up + x];
    } else if (filter === 3) {
      for (let x = 0; x < channels; x++) rows[out + x] = raw[src + x] + (rows[up + x] >> 1);
      for (let x = channels; x < stride; x++) rows[out + x] = raw[src + x] + ((rows[out + x - channels] + rows[up + x]) >> 1);
    } else if (filter === 4) {
      for (let x = 0; x < channels; x++) rows[out + x] = raw[src + x] + rows[up + x];
      for (let x = channels; x < stride; x++) {
        const a = rows[out + x - channels], b = rows[up + x], c = rows[up + x - channels];
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        rows[out + x] = raw[src + x] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
    } else {
      return null;
    }
  }
  return rows.subarray(stride);
}

// A PNG whose pixels all are opaque by its kind: colour or grey without alpha or a transparent
// colour (a tRNS chunk), of 8 bits a sample.
export function opaquePng(bytes) {
  if (bytes.length < 33 || bytes[24] !== 8 || ![0, 2, 3].includes(bytes[25])) return false;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  for (let at = 8; at + 12 <= bytes.length;) {
    const name = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
    if (name === "tRNS") return false;
    if (name === "IDAT" || name === "IEND") return true;  // tRNS comes before the data
    at += 12 + view.getUint32(at);
  }
  return false;
}
