// Serves a built page folder on 127.0.0.1 as a static host should: the right
// type for each file, the precompressed .br or .gz copy beside a file when the
// browser takes it (`make web-dist` writes them), an ETag so a reload or the
// service worker asks again cheaply, and nothing outside the folder.
// Usage: node web/serve.mjs DIR [PORT]   (PORT 0 or none: a free one; the address is printed)
import { createReadStream, existsSync, readFileSync, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

export const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
  '.zip': 'application/zip',
};

// A handler for the files of dir; answers false when the path is none of them.
export function pageFiles(dir) {
  const base = realpathSync(dir);
  return (req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return true;
    }
    const file = normalize(join(base, name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(base + sep) || !existsSync(file) || !statSync(file).isFile()) return false;
    const accepts = String(req.headers['accept-encoding'] || '');
    let sent = file, encoding = null;
    for (const [suffix, coding] of [['.br', 'br'], ['.gz', 'gzip']]) {
      if (new RegExp(`\\b${coding}\\b`).test(accepts) && existsSync(file + suffix)) {
        sent = file + suffix;
        encoding = coding;
        break;
      }
    }
    const info = statSync(sent);
    const tag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: tag,
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers).end();
      return true;
    }
    headers['Content-Length'] = info.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else createReadStream(sent).pipe(res);
    return true;
  };
}

export async function serve(dir, port = 0) {
  const files = pageFiles(dir);
  const server = createServer((req, res) => {
    if (!files(req, res)) res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return server;
}

if (process.argv[1] && realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || !existsSync(join(dir, 'index.html'))) {
    console.error('usage: node web/serve.mjs DIR [PORT] (with index.html in DIR)');
    process.exit(2);
  }
  const server = await serve(dir, Number(port || 0));
  console.log(`Picture Quiz: http://127.0.0.1:${server.address().port}/`);
}
