// Each title picture, as soon as its bytes are in (the page's title package), decoded off the
// page's thread and put into a texture of the game's context, by file (earlyPictures: file ->
// promise of a picture or null), which Module.rtWeb.images takes up when the program asks for it.
import { upload } from "./gl_context.js";
import { pictureKind } from "./picture_kind.js";

// Which of a picture's files the program will draw: the "@2x" one when the content area gets
// at least 1.3 pixels a unit, as the program decides from the same canvas (runtime/viewport).
function highResolution(canvas) {
  const ratio = window.devicePixelRatio || 1;
  const pw = Math.floor(Math.round(canvas.clientWidth) * ratio);
  const ph = Math.floor(Math.round(canvas.clientHeight) * ratio);
  if (pw <= 0 || ph <= 0) return false;
  const aspect = ph / pw;
  const cw = aspect > 1.5 ? 800 : Math.ceil(1200 / aspect);
  const ch = aspect < 1.5 ? 1200 : Math.ceil(800 * aspect);
  return Math.min(pw / cw, ph / ch) >= 1.3;
}

function decodeHere(bytes, type) {
  return createImageBitmap(new Blob([bytes], { type }), { premultiplyAlpha: "none", colorSpaceConversion: "none" })
    .then((bitmap) => ({ bitmap }));
}

export function titlePictures({ canvas, gl, decoder }) {
  const earlyPictures = new Map();
  return {
    earlyPictures,
    // Whether the screen draws the "@2x" pictures (the page fetches those).
    high: highResolution(canvas),
    // A picture's bytes are in: decoded now (its package holds the largest first).
    arrived(file, bytes) {
      if (typeof createImageBitmap !== "function") return;
      const { type, opaque } = pictureKind(bytes);
      earlyPictures.set(file, (decoder ? decoder(bytes.slice(), type) : decodeHere(bytes, type))
        .then((picture) => {
          if (!picture) return null;
          const { width, height } = picture.bitmap || picture;
          return { width, height, opaque, ...picture, texture: upload(gl, picture) };
        })
        .catch(() => null));
    },
  };
}
