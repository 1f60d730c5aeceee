// Where the tests find the repository, the built site, the question bank and the desktop binary.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

export const SITE = path.resolve(process.env.KESTRAND_SITE ?? path.join(REPO, 'build-web', 'site'));

/** The desktop binary: KESTRAND_BINARY, else the first build folder that holds one. */
export function desktopBinary() {
  if (process.env.KESTRAND_BINARY) return path.resolve(process.env.KESTRAND_BINARY);
  for (const dir of ['build-test', 'build', 'build-dev']) {
    const file = path.join(REPO, dir, 'kestrand');
    if (existsSync(file)) return file;
  }
  throw new Error('no desktop binary: build one or set KESTRAND_BINARY');
}

export function bank() {
  return JSON.parse(readFileSync(path.join(REPO, 'data', 'questions.json'), 'utf8')).questions;
}
