// Bundles and minifies the page's scripts (web/js) and minifies the program's own script, for
// make_site.py: node bundle.mjs --tools DIR --out DIR --program FILE
//   --tools    a folder where `npm ci` installed web/package.json
//   --out      gets page.js (the page's script), picture-worker.js and kestrand.js
import { createRequire } from 'node:module';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const { values } = parseArgs({ options: { tools: { type: 'string' }, out: { type: 'string' }, program: { type: 'string' } } });
if (!values.tools || !values.out || !values.program) {
  console.error('kestrand: bundle: usage: node bundle.mjs --tools DIR --out DIR --program FILE');
  process.exit(2);
}
const esbuild = createRequire(path.join(path.resolve(values.tools), 'package.json'))('esbuild');
const source = path.join(path.dirname(fileURLToPath(import.meta.url)), 'js');
// What every browser with WebAssembly streaming and WebGL reads.
const target = 'es2020';

async function bundle(entry) {
  const result = await esbuild.build({
    entryPoints: [path.join(source, entry)], bundle: true, minify: true, format: 'iife', target,
    write: false, logLevel: 'error', legalComments: 'none',
  });
  return result.outputFiles[0].text;
}

try {
  await mkdir(values.out, { recursive: true });
  await writeFile(path.join(values.out, 'page.js'), await bundle('main.js'));
  await writeFile(path.join(values.out, 'picture-worker.js'), await bundle('picture_worker.js'));
  // Only whitespace and local names: the program's script reaches its own parts by property
  // names, which minifying keeps.
  const program = await esbuild.transform(await readFile(values.program, 'utf8'), { minify: true, target, logLevel: 'error', legalComments: 'none' });
  await writeFile(path.join(values.out, 'kestrand.js'), program.code);
} catch (error) {
  console.error(`kestrand: bundle: ${error.message}`);
  process.exit(1);
}
