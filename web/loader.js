// Starts the game on this page: takes the save's lock, shows the loading bar while the files
// arrive, hands the address's options to the game as its command line, keeps the data folder in
// IndexedDB, and offers the game the page's services (copying saves to storage, opening links,
// fonts fetched on demand) in `Module.gridlegion`, which the game's web platform layer calls, and
// the line breaker in `Module.LineBreaker`.
'use strict';

(function () {
  const SAVE_DIR = '/saves';
  const SAVE_LOCK = 'gridlegion-saves';
  // Options the address may set, as ?seed=3&lang=en&bot=greedy&debug. Others are left out: a
  // shared link must not point the game at other folders or files.
  const VALUE_OPTIONS = ['seed', 'lang', 'bot', 'levels', 'now', 'ad-fill', 'max-sim-seconds', 'frames', 'build-id'];
  const FLAG_OPTIONS = ['debug', 'offline'];
  // Fonts fetched only for a language that needs them (the rest arrive with the game's data): where
  // the game looks for each, and where the page finds it.
  const ON_DEMAND_FONTS = { '/fonts/cjk.ttf': 'fonts/DroidSansFallbackFull.ttf' };

  const cover = document.getElementById('cover');
  const fill = document.getElementById('fill');
  const statusLine = document.getElementById('status');
  const canvas = document.getElementById('canvas');

  function showStatus(text) { statusLine.textContent = text; }
  function fail(text) {
    cover.classList.remove('gone');
    cover.classList.add('failed');
    showStatus(text);
    console.error(text);
  }

  // --- the command line -------------------------------------------------------------------
  function argumentsFromQuery(search) {
    const args = ['--data-dir', SAVE_DIR];
    const query = new URLSearchParams(search);
    let lang = null;
    for (const [key, value] of query) {
      if (FLAG_OPTIONS.includes(key)) {
        if (value === '' || value === '1' || value === 'true') args.push('--' + key);
      } else if (VALUE_OPTIONS.includes(key)) {
        if (key === 'lang') lang = value;
        // One word, so that a value can never be taken for an option of its own.
        args.push('--' + key + '=' + value);
      } else {
        console.warn('gridlegion: the address option "' + key + '" is not one the page passes on');
      }
    }
    // The system language of a browser is the one it asks pages for.
    if (lang === null && navigator.language) args.push('--lang=' + navigator.language);
    return { args, lang: lang !== null ? lang : (navigator.language || 'en') };
  }

  function needsCjkFont(lang) { return /^(zh|ja)(-|_|$)/i.test(lang); }

  // --- the loading bar: the game's code and its data, by bytes -----------------------------
  const progress = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = progress.wasm[0] + progress.data[0];
    const total = progress.wasm[1] + progress.data[1];
    if (total > 0) fill.style.width = Math.min(100, (100 * done) / total).toFixed(1) + '%';
  }

  // Compiles the game's code while it downloads, counting the bytes for the bar.
  function instantiateWasm(imports, receive) {
    fetch(Module.locateFile('gridlegion.wasm'), { credentials: 'same-origin' })
      .then((response) => {
        if (!response.ok) throw new Error('gridlegion.wasm: HTTP ' + response.status);
        progress.wasm[1] = Number(response.headers.get('Content-Length')) || 5e6;
        const reader = response.body.getReader();
        const counted = new ReadableStream({
          async pull(controller) {
            const { done, value } = await reader.read();
            if (done) { controller.close(); return; }
            progress.wasm[0] += value.byteLength;
            showProgress();
            controller.enqueue(value);
          },
        });
        return WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      })
      .then((result) => receive(result.instance, result.module))
      .catch((error) => fail('The game could not be loaded (' + error.message + '). Reload the page to try again.'));
    return {};
  }

  // --- saves in IndexedDB -----------------------------------------------------------------
  // The data folder lives in memory and is copied to IndexedDB after each commit and when the
  // page goes away. A save is safe once its copy has finished; `synced` counts finished copies.
  const saves = {
    mounted: false, running: false, again: false, synced: 0, lastMs: 0, failures: 0,
    requested: 0, times: [],  // the last copies' durations (ms), from request to IndexedDB's answer
    sync() {
      if (!this.mounted) return;
      this.requested++;
      if (this.running) { this.again = true; return; }
      this.running = true;
      const started = performance.now();
      FS.syncfs(false, (error) => {
        this.running = false;
        this.lastMs = performance.now() - started;
        if (this.times.push(this.lastMs) > 100) this.times.shift();
        if (error) {
          this.failures++;
          console.warn('gridlegion: the saved game could not be written to the browser\'s storage (' + error + ')');
        } else {
          this.synced++;
        }
        if (this.again) { this.again = false; this.sync(); }
      });
    },
    idle() { return this.mounted && !this.running && !this.again; },
  };

  function mountSaves() {
    FS.mkdirTree(SAVE_DIR);
    FS.mount(IDBFS, {}, SAVE_DIR);
    addRunDependency('saves');
    FS.syncfs(true, (error) => {
      if (error) console.warn('gridlegion: the saved game could not be read from the browser\'s storage (' + error + ')');
      saves.mounted = true;
      removeRunDependency('saves');
    });
  }

  // Asks the browser to keep the site's storage under pressure; a refusal changes nothing.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  for (const [target, event] of [[window, 'pagehide'], [document, 'visibilitychange'], [document, 'freeze']]) {
    target.addEventListener(event, () => {
      if (event !== 'visibilitychange' || document.visibilityState === 'hidden') saves.sync();
    });
  }

  // --- fonts fetched when a language needs them -------------------------------------------
  // The download may start before the game's file system exists; the file is written once it does.
  const downloads = {};
  function downloadFont(path) {
    const url = ON_DEMAND_FONTS[path];
    if (!url) return Promise.reject(new Error('no such font: ' + path));
    downloads[path] = downloads[path] || fetch(url).then((response) => {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      return response.arrayBuffer();
    });
    return downloads[path];
  }
  function fetchFont(path) {
    return downloadFont(path).then((bytes) => {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(bytes));
      return path;
    });
  }

  // --- sound waits for the player's first touch (the browsers' autoplay rule) ---------------
  function resumeAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  }
  for (const event of ['pointerup', 'touchend', 'keydown', 'mousedown']) {
    document.addEventListener(event, resumeAudio, { capture: true, passive: true });
  }

  // --- opening links ------------------------------------------------------------------------
  function openLink(url) {
    // noopener: the page opened gets no handle on this one.
    window.open(url, '_blank', 'noopener,noreferrer');
  }

  // --- figures for the tests and the curious ------------------------------------------------
  const frames = { first: -1, count: 0, started: 0, costs: [] };
  function preMainLoop() { frames.started = performance.now(); }
  function postMainLoop() {
    const now = performance.now();
    frames.count++;
    if (frames.costs.length < 100000) frames.costs.push(now - frames.started);
    if (frames.first < 0) {
      frames.first = now;  // from the start of the page's loading
      cover.classList.add('gone');
      console.log('gridlegion: first frame ' + now.toFixed(0) + ' ms after the page started loading');
    }
  }

  // --- the game ---------------------------------------------------------------------------
  const { args, lang } = argumentsFromQuery(location.search);
  const lines = [];
  let lastError = '';
  window.Module = {
    arguments: args,
    canvas,
    locateFile: (path) => path,
    // Unicode's line breaking rules (linebreak.js), asked by the game's text layout.
    LineBreaker: globalThis.GridLegionLineBreaker,
    instantiateWasm,
    preRun: [mountSaves],
    preMainLoop,
    postMainLoop,
    print(text) { lines.push(text); console.log(text); },
    printErr(text) { lastError = text; console.warn(text); },
    // The data package reports "Downloading data... (done/total)".
    setStatus(text) {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) { progress.data = [Number(m[1]), Number(m[2])]; showProgress(); }
    },
    onAbort(what) { fail('The game stopped (' + what + '). Reload the page to start again.'); },
    onExit(code) {
      saves.sync();
      // Status 2 is a bad option: the game's line says which (from the address, here).
      if (code !== 0) fail((code === 2 && lastError ? lastError.replace(/^gridlegion: /, '') + '. ' : 'The game ended with status ' + code + '. ') + 'Reload the page to start again.');
    },
    gridlegion: {
      syncSaves: () => saves.sync(),
      saves,
      openLink,
      fetchFont,
      frames,
      lines,
      language: lang,
      // Presses the button or toggle at pPath ("PanelSettings/Window/TglSound"), as a script's
      // "click" line does; false when none is shown there.
      click(path) {
        if (!Module._gridlegion_click) return false;
        const size = lengthBytesUTF8(path) + 1;
        const text = Module._malloc(size);
        stringToUTF8(path, text, size);
        const pressed = Module._gridlegion_click(text) !== 0;
        Module._free(text);
        return pressed;
      },
      // One line of the game's state, as the script's "dump" prints it (also printed).
      dump() {
        if (!Module._gridlegion_dump) return null;
        const before = lines.length;
        Module._gridlegion_dump();
        return lines.length > before ? JSON.parse(lines[lines.length - 1]) : null;
      },
    },
  };
  window.gridlegion = Module.gridlegion;

  function loadGame() {
    showStatus('Loading…');
    // The font downloads beside the game and is in its file system before the game starts.
    if (needsCjkFont(lang)) {
      downloadFont('/fonts/cjk.ttf').catch(() => {});
      Module.preRun.push(() => {
        addRunDependency('cjk-font');
        fetchFont('/fonts/cjk.ttf')
          .catch((error) => console.warn('gridlegion: no CJK font (' + error.message + ')'))
          .finally(() => removeRunDependency('cjk-font'));
      });
    }
    const script = document.createElement('script');
    script.src = 'gridlegion.js';
    script.onerror = () => fail('The game could not be loaded. Check the connection and reload the page.');
    document.body.appendChild(script);
  }

  // One tab plays on the saved game at a time, as one program does on the desktop. The lock is
  // held until the tab closes.
  function start() {
    if (!window.crossOriginIsolated) console.warn('gridlegion: the page is not cross-origin isolated; the game runs without threads');
    if (!navigator.locks) { loadGame(); return; }
    navigator.locks.request(SAVE_LOCK, { ifAvailable: true }, (lock) => {
      if (!lock) {
        fail('Grid Legion is already open in another tab or window of this browser. Close it there, then reload this page to play here.');
        return undefined;
      }
      loadGame();
      return new Promise(() => {});
    });
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('gridlegion: no offline copy (' + error.message + ')'));
  }
  start();
})();
