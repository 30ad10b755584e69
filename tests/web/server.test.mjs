// The page's server: the isolation headers and MIME types the browser checks, and nothing served
// from outside the folder it was given.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const serve = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'serve.mjs');
let child;
let base;

before(async () => {
  const top = mkdtempSync(join(tmpdir(), 'serve-test-'));
  const root = join(top, 'site');
  mkdirSync(join(root, 'sub'), { recursive: true });
  writeFileSync(join(root, 'index.html'), '<!doctype html>page');
  writeFileSync(join(root, 'game.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(join(root, 'sub', 'index.html'), 'sub page');
  writeFileSync(join(top, 'secret.txt'), 'outside');
  child = spawn(process.execPath, [serve, root, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  base = await new Promise((resolve) => {
    child.stdout.on('data', (chunk) => {
      const m = /at (http:\/\/127\.0\.0\.1:\d+)\//.exec(String(chunk));
      if (m) resolve(m[1]);
    });
  });
});

after(() => child.kill());

test('files come with their type and the cross-origin isolation headers', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8'],
    ['/index.html?seed=3&bot=greedy', 200, 'text/html; charset=utf-8'],
    ['/game.wasm', 200, 'application/wasm'],
    ['/sub/', 200, 'text/html; charset=utf-8'],
    ['/sub', 200, 'text/html; charset=utf-8'],
  ];
  for (const [path, status, type] of cases) {
    const response = await fetch(base + path);
    assert.equal(response.status, status, path);
    assert.equal(response.headers.get('content-type'), type, path);
    assert.equal(response.headers.get('cross-origin-opener-policy'), 'same-origin', path);
    assert.equal(response.headers.get('cross-origin-embedder-policy'), 'require-corp', path);
  }
  const again = await fetch(base + '/game.wasm', {
    headers: { 'If-None-Match': (await fetch(base + '/game.wasm')).headers.get('etag') },
  });
  assert.equal(again.status, 304);
});

test('nothing outside the folder is served, and only GET and HEAD are answered', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/sub/%2e%2e%2f%2e%2e%2fsecret.txt', '/%00', '/%zz', '/missing.js']) {
    const response = await fetch(base + path);
    assert.equal(response.status, 404, path);
    assert.doesNotMatch(await response.text(), /outside/, path);
  }
  assert.equal((await fetch(base + '/', { method: 'POST', body: 'x' })).status, 405);
  assert.equal((await fetch(base + '/game.wasm', { method: 'HEAD' })).headers.get('content-length'), '4');
});
