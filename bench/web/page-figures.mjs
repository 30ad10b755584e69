// The web page's figures, measured in the installed Chromium with software GL over the page's own
// server on 127.0.0.1 (a measurement, not a test: it prints, it does not judge).
//   node bench/web/page-figures.mjs [RUNS]     (after scripts/build-web.sh and scripts/test-web.sh,
//                                               whose npm install it borrows)
// Prints: the .wasm's size (plain and gzip), the first frame after the page starts loading (a
// first visit with an empty cache, and a reload from the offline copy), the frame times at
// 390x844 (the game's own frame-time line, and the page's view of each main-loop callback), and
// how long a save takes to reach IndexedDB after its commit.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const here = new URL('.', import.meta.url).pathname;
const tests = join(here, '..', '..', 'tests', 'web');
const support = await import(pathToFileURL(join(tests, 'support.mjs')).href);
const { BUILD_DIR, browserContext, launchBrowser, startServer, watchConsole } = support;

const RUNS = Number(process.argv[2] || 5);
const PHONE = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
const row = (what, value) => console.log(what.padEnd(58) + value);

const wasm = readFileSync(join(BUILD_DIR, 'gridlegion.wasm'));
row('gridlegion.wasm', (wasm.length / 1e6).toFixed(2) + ' MB, ' + (gzipSync(wasm, { level: 9 }).length / 1e6).toFixed(2) + ' MB gzip');

const server = await startServer();
const browser = await launchBrowser();
try {
  const firstFrame = (page) => page.waitForFunction(() => window.gridlegion && gridlegion.frames.first >= 0, null, { timeout: 60000 })
    .then(() => page.evaluate(() => gridlegion.frames.first));

  const cold = [];
  const offline = [];
  for (let i = 0; i < RUNS; i++) {
    const context = await browserContext(browser, PHONE);
    const page = await context.newPage();
    await page.goto(server.url + '?seed=3');
    cold.push(await firstFrame(page));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    offline.push(await firstFrame(page));
    await context.close();
  }
  row('first frame, first visit (ms after the page starts loading)', median(cold).toFixed(0) + '  [' + cold.map((v) => v.toFixed(0)).join(' ') + ']');
  row('first frame, offline reload from the service worker (ms)', median(offline).toFixed(0) + '  [' + offline.map((v) => v.toFixed(0)).join(' ') + ']');

  {
    const context = await browserContext(browser, PHONE);
    const page = await context.newPage();
    const console = watchConsole(page);
    await page.goto(server.url + '?seed=3&bot=greedy&frames=900');
    const line = await console.waitFor(/^frames: \d+ at/, 180000);
    row('the game\'s frame-time line at 390x844 (bot playing)', '');
    console.lines.filter((l) => l === line).forEach((l) => row('  ' + l, ''));
    const p95 = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.95)];
    const costs = await page.evaluate(() => gridlegion.frames.costs.slice(60));
    row('main-loop callback, median / p95 (ms, page view)', median(costs).toFixed(2) + ' / ' + p95(costs).toFixed(2));
    await context.close();
  }

  for (const ratio of [1, 2]) {
    // The GL work runs in the browser's GPU process after the callback returns: reading one pixel
    // back at the end of each frame waits for it, so these times hold the software GL's drawing.
    const context = await browserContext(browser, { ...PHONE, deviceScaleFactor: ratio });
    const page = await context.newPage();
    await page.goto(server.url + '?seed=3&bot=greedy');
    await page.waitForFunction(() => window.gridlegion && gridlegion.frames.first >= 0, null, { timeout: 60000 });
    const costs = await page.evaluate(async () => {
      const frames = gridlegion.frames;
      const shown = Module.postMainLoop;
      const pixel = new Uint8Array(4);
      Module.postMainLoop = () => {
        const gl = Module.ctx;
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        shown();
      };
      const start = frames.costs.length;
      await new Promise((resolve) => setTimeout(resolve, 10000));
      return frames.costs.slice(start);
    });
    const p95 = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.95)];
    row('frame with its drawing finished, median / p95 (ms, 390x844 at ' + ratio + 'x)', median(costs).toFixed(2) + ' / ' + p95(costs).toFixed(2) + '  (' + costs.length + ' frames)');
    await context.close();
  }

  {
    const context = await browserContext(browser, PHONE);
    const page = await context.newPage();
    await page.goto(server.url + '?seed=3&bot=greedy');
    await firstFrame(page);
    await page.waitForFunction(() => gridlegion.saves.times.length >= 10, null, { timeout: 240000 });
    const times = await page.evaluate(() => gridlegion.saves.times);
    row('a save reaches IndexedDB after its commit, median / max (ms)', median(times).toFixed(1) + ' / ' + Math.max(...times).toFixed(1) + '  (' + times.length + ' saves)');
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}
