// Serves the built page on this machine only: node web/serve.mjs [DIR] [--port N]
// With the cross-origin isolation headers the browser needs before the game's threads start,
// and the MIME types it checks (application/wasm for streaming compilation).
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

const args = process.argv.slice(2);
let port = 8080;
let dir = 'build-web';
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--port') port = Number(args[++i]);
  else dir = args[i];
}
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('serve: --port wants a number from 0 to 65535');
  process.exit(2);
}
const root = resolve(dir);
try {
  statSync(join(root, 'index.html'));
} catch {
  console.error('serve: ' + join(root, 'index.html') + ' is missing: build the page first (scripts/build-web.sh)');
  process.exit(1);
}

function fileFor(urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const full = normalize(join(root, path));
  if (full !== root && !full.startsWith(root + sep)) return null;
  try {
    const stat = statSync(full);
    if (stat.isDirectory()) return fileFor(urlPath.split('?')[0].replace(/\/?$/, '/') + 'index.html');
    return { full, stat };
  } catch {
    return null;
  }
}

const server = createServer((request, response) => {
  const headers = {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
    'X-Content-Type-Options': 'nosniff',
    'Cache-Control': 'no-cache',
  };
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { ...headers, Allow: 'GET, HEAD' }).end();
    return;
  }
  const found = fileFor(request.url || '/');
  if (!found) {
    response.writeHead(404, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  const etag = '"' + found.stat.size.toString(16) + '-' + Math.floor(found.stat.mtimeMs).toString(16) + '"';
  if (request.headers['if-none-match'] === etag) {
    response.writeHead(304, { ...headers, ETag: etag }).end();
    return;
  }
  response.writeHead(200, {
    ...headers,
    ETag: etag,
    'Content-Type': TYPES[extname(found.full)] || 'application/octet-stream',
    'Content-Length': found.stat.size,
  });
  if (request.method === 'HEAD') response.end();
  else createReadStream(found.full).pipe(response);
});

server.listen(port, '127.0.0.1', () => {
  console.log('Serving ' + root + ' at http://127.0.0.1:' + server.address().port + '/');
});
