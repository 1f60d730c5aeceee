// Writes FILE.gz and FILE.br beside each file of the site folder, at the best compression, for
// hosts that send them as they are (web/serve.py does): node compress_site.mjs SITE
import { readdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip } from 'node:zlib';

const [toBrotli, toGzip] = [promisify(brotliCompress), promisify(gzip)];

const site = process.argv[2];
if (!site) {
  console.error('kestrand: compress_site: usage: node compress_site.mjs SITE');
  process.exit(2);
}
const entries = await readdir(site, { withFileTypes: true });
for (const entry of entries) {
  if (entry.isFile() && /\.(gz|br)$/.test(entry.name)) await rm(path.join(site, entry.name));
}
// Side by side: each compression runs on a thread of its own.
await Promise.all(entries.filter((entry) => entry.isFile() && !/\.(gz|br)$/.test(entry.name)).map(async (entry) => {
  const file = path.join(site, entry.name);
  const bytes = await readFile(file);
  const [gz, br] = await Promise.all([
    toGzip(bytes, { level: 9 }),
    toBrotli(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
  ]);
  await writeFile(file + '.gz', gz);
  await writeFile(file + '.br', br);
}));
