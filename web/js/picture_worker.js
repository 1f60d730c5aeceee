// What runs in each picture worker: a file's bytes in, its pixels out as RGBA bytes, exactly as
// the browser's own decoding gives them with no colour conversion and no premultiplied alpha; a
// bitmap from the browser where they cannot be had so.
import { pictureKind } from "./picture_kind.js";
import { decodePng, opaquePng } from "./png_decoder.js";

// Anything else through the browser's decoder. An opaque picture's pixels read back are exactly
// the bitmap's (a picture with transparency would come back premultiplied): as a video frame's
// where the browser has them (the faster), else from a canvas.
async function decodeInBrowser(bytes, type, opaque) {
  const bitmap = await createImageBitmap(new Blob([bytes], { type }), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
  const { width, height } = bitmap;
  if (!opaque) return { bitmap };
  const pixels = await framePixels(bitmap);
  if (pixels) {
    bitmap.close();
    return { width, height, pixels };
  }
  if (typeof OffscreenCanvas !== "function") return { bitmap };
  const context = new OffscreenCanvas(width, height).getContext("2d", { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  return { width, height, pixels: new Uint8Array(context.getImageData(0, 0, width, height).data.buffer) };
}

// An opaque bitmap's RGBA bytes as a video frame gives them; null where it does not.
async function framePixels(bitmap) {
  if (typeof VideoFrame !== "function") return null;
  const { width, height } = bitmap;
  try {
    const frame = new VideoFrame(bitmap, { timestamp: 0 });
    try {
      // In the frame's own layout (a browser may not convert), then made RGBA here.
      const bgr = frame.format === "BGRA" || frame.format === "BGRX";
      const pixels = new Uint8Array(width * height * 4);
      const layout = bgr || frame.format === "RGBA" || frame.format === "RGBX" ? await frame.copyTo(pixels) : [];
      if (layout.length !== 1 || layout[0].offset !== 0 || layout[0].stride !== width * 4) return null;
      const words = new Uint32Array(pixels.buffer);  // little-endian: R (or B) lowest
      for (let i = 0; i < words.length; i++) {
        const v = words[i];
        words[i] = (bgr ? (v & 0x0000ff00) | ((v >>> 16) & 0xff) | ((v & 0xff) << 16) : v & 0x00ffffff) | 0xff000000;
      }
      return pixels;
    } finally {
      frame.close();
    }
  } catch (error) {
    return null;
  }
}

onmessage = async (e) => {
  const { id, bytes, type } = e.data;
  try {
    const opaque = pictureKind(bytes).opaque || (type === "image/png" && opaquePng(bytes));
    let picture = !opaque && type === "image/png" && typeof DecompressionStream === "function" ? await decodePng(bytes) : null;
    if (!picture) picture = await decodeInBrowser(bytes, type, opaque);
    if (picture.pixels) postMessage({ id, picture }, [picture.pixels.buffer]);
    else postMessage({ id, picture }, [picture.bitmap]);
  } catch (error) {
    postMessage({ id, picture: null });
  }
};
