// A small static file server on 127.0.0.1 (an ephemeral port) for the built site, with extra
// folders mounted under their own prefixes (drive scripts written by a test).
import { createServer } from 'node:http';
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import path from 'node:path';

export const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

// Maps a URL path to a file below `root`, or null when it would leave it.
function resolveBelow(root, urlPath) {
  const file = path.resolve(root, '.' + path.posix.normalize('/' + urlPath));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

// The file's .br (or else .gz) beside it, where the request's Accept-Encoding takes it.
async function precompressed(file, offered) {
  const codings = offered.split(',').map((part) => part.trim().split(';')).filter(([, q]) => !/^\s*q=0(\.0*)?\s*$/.test(q ?? ''))
    .map(([name]) => name.trim().toLowerCase());
  for (const [coding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!codings.includes(coding)) continue;
    try {
      const info = await stat(file + suffix);
      if (info.isFile()) return { coding, file: file + suffix, size: info.size };
    } catch {
      // not beside it
    }
  }
  return null;
}

/**
 * Serves `root` at "/" and each of `mounts` ({prefix: folder}) at "/prefix/".
 * Resolves to {url, requests, close()}; `requests` lists every path asked for with its status.
 * `before(urlPath)`, when given, is awaited before each answer (it may hold one back); it may
 * resolve to a status to answer with instead of the file, to {redirect: location} for a 301,
 * or to 'cut' for a response that breaks off after its headers and part of its body.
 * A file's .br or .gz beside it is sent instead where the browser takes that coding, as
 * web/serve.py does; each request records the bytes of its body sent (`bytes`).
 */
export async function serve(root, mounts = {}, { before } = {}) {
  const roots = [
    ...Object.entries(mounts).map(([prefix, dir]) => ['/' + prefix + '/', path.resolve(dir)]),
    ['/', path.resolve(root)],
  ].sort((a, b) => b[0].length - a[0].length); // the longest prefix wins
  const requests = [];
  const server = createServer(async (req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const [prefix, dir] = roots.find(([p]) => urlPath.startsWith(p));
    let file = resolveBelow(dir, urlPath.slice(prefix.length));
    let status = 404;
    let bytes = 0;
    const instead = before ? await before(urlPath) : undefined;
    if (instead === 'cut') {
      requests.push({ path: urlPath, status: 'cut' });
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': 1 << 20 });
      res.write(Buffer.alloc(1024));
      setTimeout(() => res.destroy(), 50);
      return;
    }
    if (instead?.redirect) {
      requests.push({ path: urlPath, status: 301 });
      res.writeHead(301, { Location: instead.redirect, 'Content-Length': 0 });
      res.end();
      return;
    }
    if (typeof instead === 'number') file = null;
    try {
      if (file && (await stat(file)).isDirectory()) file = path.join(file, 'index.html');
      const info = file && (await stat(file));
      if (info && info.isFile() && (req.method === 'GET' || req.method === 'HEAD')) {
        status = 200;
        const offered = String(req.headers['accept-encoding'] ?? '');
        const coded = await precompressed(file, offered);
        const headers = {
          'Content-Type': MIME[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
          'Content-Length': coded ? coded.size : info.size,
          'Cache-Control': 'no-cache',
          Vary: 'Accept-Encoding',
        };
        if (coded) headers['Content-Encoding'] = coded.coding;
        res.writeHead(200, headers);
        bytes = req.method === 'HEAD' ? 0 : headers['Content-Length'];
        if (req.method === 'HEAD') res.end();
        else createReadStream(coded ? coded.file : file).pipe(res);
      }
    } catch {
      // a missing file answers 404 below
    }
    if (status !== 200) {
      status = typeof instead === 'number' ? instead : 404;
      res.writeHead(status, { 'Content-Type': 'text/plain' });
      res.end(status === 404 ? 'not found\n' : 'refused\n');
    }
    requests.push({ path: urlPath, status, bytes });
  });
  server.keepAliveTimeout = 1000;
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    /** Stops serving (at once, dropping open connections); safe to call twice. */
    close: () =>
      new Promise((resolve) => {
        if (!server.listening) return resolve();
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
