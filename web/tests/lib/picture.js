// Screenshots compared as numbers: both shrunk to one small size by box averaging, then the
// mean absolute difference of their channels (0 to 255), over the whole and per tile.
import { readFileSync } from 'node:fs';
import { PNG } from 'pngjs';

export function readPng(source) {
  const png = PNG.sync.read(Buffer.isBuffer(source) ? source : readFileSync(source));
  return { width: png.width, height: png.height, data: png.data };
}

/** RGB means of `image` over a width x height grid of boxes (alpha ignored). */
export function shrink(image, width, height) {
  const out = new Float64Array(width * height * 3);
  const count = new Float64Array(width * height);
  for (let y = 0; y < image.height; y++) {
    const gy = Math.min(height - 1, Math.floor((y * height) / image.height));
    for (let x = 0; x < image.width; x++) {
      const gx = Math.min(width - 1, Math.floor((x * width) / image.width));
      const i = (y * image.width + x) * 4;
      const g = gy * width + gx;
      out[g * 3] += image.data[i];
      out[g * 3 + 1] += image.data[i + 1];
      out[g * 3 + 2] += image.data[i + 2];
      count[g] += 1;
    }
  }
  for (let g = 0; g < count.length; g++) for (let c = 0; c < 3; c++) out[g * 3 + c] /= count[g];
  return { width, height, rgb: out };
}

/**
 * Compares two images at `width` x `height`; `tiles` splits that grid into tiles x tiles parts.
 * Resolves to {mean, worstTile} mean absolute differences (0 to 255).
 */
export function difference(a, b, { width = 90, height = 200, tiles = 10 } = {}) {
  const sa = shrink(a, width, height);
  const sb = shrink(b, width, height);
  let total = 0;
  const tileSums = new Float64Array(tiles * tiles);
  const tileCounts = new Float64Array(tiles * tiles);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const g = y * width + x;
      let d = 0;
      for (let c = 0; c < 3; c++) d += Math.abs(sa.rgb[g * 3 + c] - sb.rgb[g * 3 + c]);
      d /= 3;
      total += d;
      const t = Math.floor((y * tiles) / height) * tiles + Math.floor((x * tiles) / width);
      tileSums[t] += d;
      tileCounts[t] += 1;
    }
  }
  let worstTile = 0;
  for (let t = 0; t < tileSums.length; t++) worstTile = Math.max(worstTile, tileSums[t] / tileCounts[t]);
  return { mean: total / (width * height), worstTile };
}
