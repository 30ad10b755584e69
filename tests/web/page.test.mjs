// The page played in the installed Chromium (software GL), served from 127.0.0.1 with the
// cross-origin isolation headers: a phone at 390x844 with touch, and a desktop window.
//   node --test tests/web/     (after scripts/build-web.sh)
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browserContext, launchBrowser, startServer, watchConsole } from './support.mjs';
import { colourFigures, mergeAxis, maxGrade, touchSwipe } from './support.mjs';

const PHONE = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 };
const DESKTOP = { viewport: { width: 1280, height: 720 } };
const LEVEL_SECONDS = 240;  // a level of the greedy bot in real time, with room for a slow machine

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function open(options, query = '') {
  const context = await browserContext(browser, options);
  const page = await context.newPage();
  const console = watchConsole(page);
  await page.goto(server.url + query);
  return { context, page, console };
}

function firstFrame(page, timeout = 60000) {
  return page.waitForFunction(() => window.gridlegion && window.gridlegion.frames.first >= 0, null, { timeout });
}

// Waits until every copy to IndexedDB asked so far has finished.
function savesSynced(page) {
  return page.waitForFunction(() => gridlegion.saves.idle() && gridlegion.saves.synced > 0, null, { timeout: 20000 });
}

describe('the page on a phone', () => {
  test('the greedy bot ends level 1 with a result line, and a reload goes on from level 2', async () => {
    const context = await browserContext(browser, PHONE);
    // The settings as shipped name no collector: nothing may leave for another address.
    const elsewhere = [];
    context.on('request', (request) => { if (!request.url().startsWith(server.url)) elsewhere.push(request.url()); });
    const page = await context.newPage();
    const console = watchConsole(page);
    await page.goto(server.url + '?bot=greedy&seed=3&levels=1');
    const first = await console.waitFor(/^\{"level":\d+,"result":"(win|lose)"/, LEVEL_SECONDS * 1000);
    const result = JSON.parse(first);
    assert.equal(result.level, 1);
    await savesSynced(page);
    if (result.result === 'win') {
      await page.reload();
      const next = JSON.parse(await console.waitFor(/^\{"level":\d+,"result":/, LEVEL_SECONDS * 1000, first));
      assert.equal(next.level, 2, 'the level won before the reload stays won');
    }
    assert.deepEqual(console.errors(), []);
    assert.deepEqual(elsewhere, []);
    await context.close();
  });

  test('a finger swipe merges blocks and a tap presses, through the same layer as the mouse', async () => {
    const { context, page } = await open(PHONE, '?seed=3');
    await firstFrame(page);
    const panels = async () => (await page.evaluate(() => gridlegion.dump())).panels;
    await page.waitForFunction(() => { const d = gridlegion.dump(); return d && d.panels.includes('PanelMain'); }, null, { timeout: 20000 });
    // The main panel takes taps once it has opened: the first may come before.
    for (let tries = 0; tries < 5 && !(await panels()).includes('PanelGame'); tries++) {
      await page.touchscreen.tap(195, 560);
      await page.waitForFunction(() => gridlegion.dump().panels.includes('PanelGame'), null, { timeout: 2000 }).catch(() => {});
    }
    assert.deepEqual(await panels(), ['PanelGame'], 'a tap on the main panel starts the level');

    // The board takes swipes once the level's opening has played; until then a swipe moves nothing.
    const before = await page.evaluate(() => gridlegion.dump());
    const grade = maxGrade(before.board);
    let merged = false;
    for (let tries = 0; tries < 5 && !merged; tries++) {
      const axis = mergeAxis((await page.evaluate(() => gridlegion.dump())).board);
      assert.ok(axis, 'two equal blocks can meet');
      const [dx, dy] = axis === 'horizontal' ? [-150, 0] : [0, -150];
      await touchSwipe(page, 195 - dx / 2, 600 - dy / 2, 195 + dx / 2, 600 + dy / 2);
      merged = await page.waitForFunction((g) => gridlegion.dump().board.flat().some((b) => b && b.grade > g), grade,
        { timeout: 2000 }).then(() => true, () => false);
    }
    assert.ok(merged, 'a finger swipe merged two blocks');
    await context.close();
  });

  test('the privacy policy opens in a new tab that has no hold on the game', async () => {
    const { context, page } = await open(PHONE, '?seed=3');
    await context.route('https://gridlegion.example.com/**', (route) => route.fulfill({ body: 'privacy policy' }));
    await firstFrame(page);
    const opened = context.waitForEvent('page', { timeout: 15000 });
    // The Settings button (top right) by touch, then its Privacy Policy button by its path.
    for (let tries = 0; tries < 5 && !(await page.evaluate(() => gridlegion.dump().panels.includes('PanelSettings'))); tries++) {
      await page.touchscreen.tap(344, 36);
      await page.waitForTimeout(500);
    }
    assert.ok(await page.evaluate(() => gridlegion.click('PanelSettings/Window/BtnPrivacy')));
    const tab = await opened;
    await tab.waitForLoadState();
    assert.equal(tab.url(), 'https://gridlegion.example.com/privacy.html');
    assert.equal(await tab.evaluate(() => window.opener), null);
    await context.close();
  });

  test('a second tab refuses to play on the same save, with the reason', async () => {
    const { context, page } = await open(PHONE);
    await firstFrame(page);
    const second = await context.newPage();
    await second.goto(server.url);
    await second.waitForFunction(() => document.getElementById('cover').classList.contains('failed'), null, { timeout: 10000 });
    assert.match(await second.textContent('#status'), /already open in another tab/);
    assert.equal(await second.evaluate(() => window.gridlegion.frames.first), -1, 'the second tab never started the game');
    await context.close();
  });

  test('the page can be installed, and after the first visit it plays offline', async () => {
    const { context, page } = await open(PHONE);
    await firstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
    // A test browser's profile is a private one, the only thing that keeps it from installing.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
    await cdp.detach();
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the reload came from the offline copy');
    assert.ok(await page.evaluate(() => crossOriginIsolated), 'the offline copy keeps the isolation headers');
    await context.close();
  });
});

describe('what the page shows', () => {
  for (const [name, options] of [['390x844', PHONE], ['1280x720', DESKTOP]]) {
    test(`a screenshot at ${name} is neither blank nor one colour`, async () => {
      const { context, page } = await open(options, '?seed=3');
      await firstFrame(page);
      await page.waitForTimeout(1500);  // the scene's first tweens settle
      const size = await page.evaluate(() => [canvas.width, canvas.height, devicePixelRatio]);
      assert.equal(size[0], Math.round(options.viewport.width * size[2]), 'the canvas is drawn at the pixel ratio');
      assert.equal(size[1], Math.round(options.viewport.height * size[2]));
      const png = await page.screenshot();
      const figures = await colourFigures(page, png);
      assert.ok(figures.distinct >= 32, `${figures.distinct} colours`);
      assert.ok(figures.commonest < 0.9, `one colour covers ${(figures.commonest * 100).toFixed(0)}%`);
      await context.close();
    });
  }

  test('the CJK font is fetched only for a language that needs it', async () => {
    for (const [lang, needed] of [['en', false], ['fr', false], ['ja', true], ['zh-Hant', true]]) {
      const context = await browserContext(browser, PHONE);
      const fonts = [];
      context.on('request', (request) => { if (request.url().includes('/fonts/')) fonts.push(request.url()); });
      const page = await context.newPage();
      await page.goto(server.url + '?seed=3&lang=' + lang);
      await firstFrame(page);
      assert.equal(fonts.length, needed ? 1 : 0, lang);
      assert.equal(await page.evaluate(() => FS.analyzePath('/fonts/cjk.ttf').exists), needed, lang);
      await context.close();
    }
  });

  test('turning the phone to landscape and back redraws the canvas at the new shape', async () => {
    const { context, page } = await open(PHONE, '?seed=3');
    await firstFrame(page);
    for (const [width, height] of [[844, 390], [390, 844]]) {
      await page.setViewportSize({ width, height });
      await page.waitForFunction(([w, h]) => canvas.width === w * devicePixelRatio && canvas.height === h * devicePixelRatio,
        [width, height], { timeout: 5000 });
    }
    await context.close();
  });

  test('the frame-time line is printed after a fixed number of frames', async () => {
    const { context, page, console } = await open(PHONE, '?seed=3&frames=300');
    const line = await console.waitFor(/^frames: \d+ at \d+x\d+/, 120000);
    const median = Number(/frame ms median ([\d.]+)/.exec(line)[1]);
    assert.ok(median > 0, line);
    process.stdout.write('# ' + line + '\n');
    await context.close();
  });
});
