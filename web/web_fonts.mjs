// The fonts as the web build packs them: each cut to the letters the game writes (Latin with its
// accents, Cyrillic, the usual punctuation), under its own name.
//   node web_fonts.mjs --tools DIR --from DIR --to DIR
import { createRequire } from 'node:module';
import { mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { parseArgs } from 'node:util';

const { values } = parseArgs({ options: { tools: { type: 'string' }, from: { type: 'string' }, to: { type: 'string' } } });
if (!values.tools || !values.from || !values.to) {
  console.error('kestrand: web_fonts: usage: node web_fonts.mjs --tools DIR --from DIR --to DIR');
  process.exit(2);
}
const subsetFont = createRequire(path.join(path.resolve(values.tools), 'package.json'))('subset-font');
// Every letter of the question bank and the translations (German, French, Russian) lies in
// these: Latin-1 and Extended-A, basic Cyrillic, general punctuation, a few signs.
const RANGES = [
  [0x20, 0x7e], [0xa0, 0x17f], [0x400, 0x45f], [0x2010, 0x2044], [0x20ac, 0x20ac], [0x2116, 0x2116],
  [0x2122, 0x2122], [0x2212, 0x2212], [0xfffd, 0xfffd],
];
let letters = '';
for (const [first, last] of RANGES) for (let c = first; c <= last; c++) letters += String.fromCodePoint(c);

try {
  await rm(values.to, { recursive: true, force: true });
  await mkdir(values.to, { recursive: true });
  for (const name of await readdir(values.from)) {
    const font = await readFile(path.join(values.from, name));
    await writeFile(path.join(values.to, name), await subsetFont(font, letters, { targetFormat: 'sfnt' }));
  }
} catch (error) {
  console.error(`kestrand: web_fonts: ${error.message}`);
  process.exit(1);
}
