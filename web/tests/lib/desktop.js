// Runs the desktop binary headless under an automation script, with a fresh data folder.
import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { desktopBinary } from './project.js';

/**
 * Resolves to {code, stdout: [lines], stderr: [lines], dir}; relative files the script writes
 * (screenshot, dump) land in `dir`, which the caller removes with `cleanup()`.
 */
export async function runDesktop(lines, { args = [], env = {}, boxes = {}, timeScale = '0', timeout = 300_000 } = {}) {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'kestrand-desktop-'));
  // Counter boxes present before the start, {name: file content}.
  await mkdir(path.join(dir, 'data'));
  for (const [name, content] of Object.entries(boxes)) {
    await writeFile(path.join(dir, 'data', `${name}.json`), content);
  }
  const script = path.join(dir, 'script.txt');
  await writeFile(script, lines.join('\n') + '\n');
  const command = [
    '--headless', '--data-dir', path.join(dir, 'data'), '--drive', script,
    '--time-scale', timeScale, '--seed', '7', ...args,
  ];
  const child = spawn(desktopBinary(), command, {
    cwd: dir,
    stdio: ['ignore', 'pipe', 'pipe'],
    // English, as the browser is (FLAGS), whatever the machine's locale.
    env: { ...process.env, SDL_AUDIODRIVER: process.env.SDL_AUDIODRIVER ?? 'dummy', LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '', LANG: 'C.UTF-8', ...env },
  });
  let out = '';
  let err = '';
  child.stdout.on('data', (d) => (out += d));
  child.stderr.on('data', (d) => (err += d));
  const timer = setTimeout(() => child.kill('SIGKILL'), timeout);
  const code = await new Promise((resolve) => child.on('close', (c, signal) => resolve(signal ?? c)));
  clearTimeout(timer);
  const split = (text) => (text === '' ? [] : text.replace(/\n$/, '').split('\n'));
  return {
    code,
    stdout: split(out),
    stderr: split(err),
    dir,
    /** The counter boxes' files after the run, {name: content or null when absent}. */
    boxes: async (names = ['skips', 'removes', 'hints']) =>
      Object.fromEntries(
        await Promise.all(
          names.map(async (n) => [n, await readFile(path.join(dir, 'data', `${n}.json`), 'utf8').catch(() => null)]),
        ),
      ),
    cleanup: () => rm(dir, { recursive: true, force: true }),
  };
}
