// Runs the WebAssembly battle bench in the installed Chromium and prints what it prints:
// node bench/web/run-in-browser.mjs BENCH_DIR [bench arguments...]
// BENCH_DIR holds bench_BattleBench.js/.wasm and index.html; it is served with the isolation
// headers the threaded build needs, on a free port of 127.0.0.1.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');

const [dir, ...args] = process.argv.slice(2);
const port = 18000 + (process.pid % 2000);
const server = spawn(process.execPath, [join(root, 'web', 'serve.mjs'), dir, '--port', String(port)], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
await new Promise((ready) => server.stdout.once('data', ready));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--use-angle=swiftshader'] });
let code = 1;
try {
  const page = await browser.newPage();
  const done = new Promise((finish) => {
    page.on('console', (message) => {
      const text = message.text();
      const exit = /^bench-exit (\d+)$/.exec(text);
      if (exit) finish(Number(exit[1]));
      else console.log(text);
    });
  });
  page.on('pageerror', (error) => console.error('bench page: ' + error));
  await page.goto(`http://127.0.0.1:${port}/?args=${encodeURIComponent(args.join(' '))}`);
  code = await done;
  console.log('(' + (await browser.version()) + ')');
} finally {
  await browser.close();
  server.kill();
}
process.exit(code);
