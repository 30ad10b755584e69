// What the browser tests share: the page's server, the installed Chromium, the console's lines,
// a finger's swipe, and a look at the board and at a screenshot's colours.
import { spawn, execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const BUILD_DIR = process.env.GL_WEB_BUILD || join(root, 'build-web');

// The page's own server (scripts/serve-web.sh) on a free port of 127.0.0.1.
export function startServer() {
  const child = spawn(process.execPath, [join(root, 'web', 'serve.mjs'), BUILD_DIR, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('exit', (code) => reject(new Error('the server stopped with status ' + code)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve({ url: m[1], stop: () => child.kill() });
    });
  });
}

// The Chromium on PATH (Debian's), never one downloaded for the tests.
export function launchBrowser() {
  const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  return chromium.launch({ executablePath, args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
}

export function browserContext(browser, options) {
  return browser.newContext({ ...options, serviceWorkers: 'allow' });
}

// Every console line of the page, kept; waitFor answers the first line matching pPattern that
// comes after pAfter (a line seen before) or, without it, any.
export function watchConsole(page) {
  const lines = [];
  const errors = [];
  const waiting = new Set();
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (message.type() === 'error') errors.push(text);
    for (const w of waiting) w(text);
  });
  page.on('pageerror', (error) => errors.push(error.message));
  return {
    lines,
    errors: () => errors,
    waitFor(pattern, timeout, pAfter) {
      const start = pAfter === undefined ? 0 : lines.lastIndexOf(pAfter) + 1;
      const seen = lines.slice(start).find((l) => pattern.test(l));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
          waiting.delete(check);
          reject(new Error('no console line like ' + pattern + ' in ' + timeout + ' ms; the last lines:\n' + lines.slice(-15).join('\n')));
        }, timeout);
        const check = (text) => {
          if (!pattern.test(text)) return;
          clearTimeout(timer);
          waiting.delete(check);
          resolve(text);
        };
        waiting.add(check);
      });
    },
  };
}

// One finger from (x0, y0) to (x1, y1) in CSS pixels, as a phone's touch screen reports it.
export async function touchSwipe(page, x0, y0, x1, y1, steps = 10) {
  const cdp = await page.context().newCDPSession(page);
  const at = (i) => [{ x: x0 + ((x1 - x0) * i) / steps, y: y0 + ((y1 - y0) * i) / steps, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const same = (a, b) => a && b && a.type === b.type && a.grade === b.grade && a.weapon === b.weapon;

// 'horizontal' when a left or right swipe brings two equal blocks together, 'vertical' when an up
// or down one does, else null. The board is the dump's: board[x][y], x from the left, null for an
// empty cell.
export function mergeAxis(board) {
  const meets = (line) => {
    const blocks = line.filter(Boolean);
    return blocks.some((b, i) => i > 0 && same(blocks[i - 1], b));
  };
  const rows = board[0].map((_, y) => board.map((column) => column[y]));
  if (rows.some(meets)) return 'horizontal';
  return board.some(meets) ? 'vertical' : null;
}

export function maxGrade(board) {
  return Math.max(...board.flat().filter(Boolean).map((b) => b.grade));
}

// How many colours a screenshot has (at 5 bits a channel) and the share of its commonest one,
// counted by the page itself from the PNG.
export function colourFigures(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4) {
      const key = ((data[i] >> 3) << 10) | ((data[i + 1] >> 3) << 5) | (data[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return { distinct: counts.size, commonest: Math.max(...counts.values()) / (data.length / 4) };
  }, png.toString('base64'));
}
