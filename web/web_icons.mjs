// The site's icons from the game's own (packaging/icons): the two sizes as palette PNGs, and a
// maskable one whose picture lies inside the middle circle a launcher's mask always shows.
//   node web_icons.mjs --tools DIR --from DIR --to DIR
import { createRequire } from 'node:module';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { parseArgs } from 'node:util';

const { values } = parseArgs({ options: { tools: { type: 'string' }, from: { type: 'string' }, to: { type: 'string' } } });
if (!values.tools || !values.from || !values.to) {
  console.error('kestrand: web_icons: usage: node web_icons.mjs --tools DIR --from DIR --to DIR');
  process.exit(2);
}
const sharp = createRequire(path.join(path.resolve(values.tools), 'package.json'))('sharp');
const PNG = { palette: true, quality: 90, effort: 10, compressionLevel: 9 };
// NOTE: the icon's face inside its rounded frame (the frame's own corners cut off), grown to
// the whole square on the face's orange: its disc then reaches 0.39 of the width from the
// middle, inside the 0.4 every mask keeps.
const FACE = { left: 40, top: 40, width: 432, height: 432 };
const ORANGE = { r: 255, g: 170, b: 110 };

try {
  await mkdir(values.to, { recursive: true });
  for (const size of [192, 512]) {
    await sharp(path.join(values.from, `icon-${size}.png`)).png(PNG).toFile(path.join(values.to, `icon-${size}.png`));
  }
  await sharp(path.join(values.from, 'icon-512.png')).extract(FACE).resize(512, 512).flatten({ background: ORANGE })
    .png(PNG).toFile(path.join(values.to, 'icon-maskable-512.png'));
} catch (error) {
  console.error(`kestrand: web_icons: ${error.message}`);
  process.exit(1);
}
