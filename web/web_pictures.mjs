// The assets as the web build packs them: each PNG and JPEG picture made WebP under its own name
// (the browser decodes it; the program finds it where it always did), the rest copied.
//   node web_pictures.mjs --tools DIR --from ASSETS --to DIR
// NOTE: lossy at a quality whose pictures look as the originals do on a phone; a picture that
// loses little from being kept exactly (flat art, text) is kept lossless instead.
import { createRequire } from 'node:module';
import { copyFile, mkdir, readdir, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { parseArgs } from 'node:util';

const { values } = parseArgs({ options: { tools: { type: 'string' }, from: { type: 'string' }, to: { type: 'string' } } });
if (!values.tools || !values.from || !values.to) {
  console.error('kestrand: web_pictures: usage: node web_pictures.mjs --tools DIR --from ASSETS --to DIR');
  process.exit(2);
}
const sharp = createRequire(path.join(path.resolve(values.tools), 'package.json'))('sharp');
// The "@2x" pictures are drawn at 2-3 device pixels a CSS pixel, where less shows less.
const quality = (file) => (/@2x\.[a-z]+$/i.test(file) ? 60 : 65);
const LOSSLESS_WITHIN = 1.5;  // lossless where it is at most this much larger (flat art, text)

async function webp(file) {
  const lossy = await sharp(file).webp({ quality: quality(file), alphaQuality: 80, effort: 6, smartSubsample: true }).toBuffer();
  if (/\.jpe?g$/i.test(file)) return lossy;  // a photograph already lossy
  const lossless = await sharp(file).webp({ lossless: true, effort: 6 }).toBuffer();
  return lossless.length <= LOSSLESS_WITHIN * lossy.length ? lossless : lossy;
}

try {
  await rm(values.to, { recursive: true, force: true });
  await mkdir(values.to, { recursive: true });
  const entries = (await readdir(values.from, { withFileTypes: true })).filter((entry) => entry.isFile());
  await Promise.all(entries.map(async ({ name }) => {
    const from = path.join(values.from, name);
    const to = path.join(values.to, name);
    if (/\.(png|jpe?g)$/i.test(name)) await writeFile(to, await webp(from));
    else await copyFile(from, to);
  }));
} catch (error) {
  console.error(`kestrand: web_pictures: ${error.message}`);
  process.exit(1);
}
