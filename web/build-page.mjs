// Lays the page out beside the game's compiled files: node web/build-page.mjs OUT_DIR
//   OUT_DIR already holds gridlegion.js, .wasm, .data (and .worker.js in a threaded build).
// Writes index.html, loader.js, the bundled line breaker, the manifest and its icons, the fonts
// fetched on demand, and the service worker with the list of files it keeps and a digest of
// them, so each build gets an offline copy of its own.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildSync } from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..');
const out = process.argv[2];
if (!out) {
  console.error('usage: node web/build-page.mjs OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const GAME_FILES = ['gridlegion.js', 'gridlegion.wasm', 'gridlegion.data', 'gridlegion.worker.js'];
const PAGE_FILES = ['index.html', 'loader.js', 'manifest.webmanifest'];
// Found where Debian's fonts-droid-fallback puts it; fetched by the page only for Chinese and Japanese.
const CJK_FONT = '/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf';

for (const name of PAGE_FILES) copyFileSync(join(here, name), join(out, name));

buildSync({
  entryPoints: [join(here, 'linebreak-entry.mjs')],
  bundle: true,
  minify: true,
  format: 'iife',
  platform: 'browser',
  target: 'es2020',
  outfile: join(out, 'linebreak.js'),
  logLevel: 'warning',
});

function copyTree(from, to) {
  mkdirSync(to, { recursive: true });
  for (const entry of readdirSync(from)) {
    const source = join(from, entry);
    if (statSync(source).isDirectory()) copyTree(source, join(to, entry));
    else copyFileSync(source, join(to, entry));
  }
}
copyTree(join(root, 'desktop', 'icons'), join(out, 'icons'));

if (existsSync(CJK_FONT)) {
  mkdirSync(join(out, 'fonts'), { recursive: true });
  copyFileSync(CJK_FONT, join(out, 'fonts', 'DroidSansFallbackFull.ttf'));
} else {
  console.warn('build-page: ' + CJK_FONT + ' is missing: Chinese and Japanese texts will show without their glyphs');
}

function filesUnder(dir) {
  return readdirSync(dir).flatMap((entry) => {
    const path = join(dir, entry);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

const kept = [
  ...PAGE_FILES.filter((n) => n !== 'index.html'),
  'linebreak.js',
  ...GAME_FILES.filter((n) => existsSync(join(out, n))),
  ...filesUnder(join(out, 'icons')).map((p) => relative(out, p)),
];
const missing = GAME_FILES.slice(0, 2).filter((n) => !existsSync(join(out, n)));
if (missing.length) console.warn('build-page: ' + missing.join(', ') + ' not built yet: the page will not start');

const digest = createHash('sha256');
for (const name of ['index.html', ...kept]) digest.update(name + '\0').update(readFileSync(join(out, name)));
const version = digest.digest('hex').slice(0, 16);
const worker = readFileSync(join(here, 'sw.js'), 'utf8')
  .replace('__VERSION__', version)
  .replace('__FILES__', JSON.stringify(['./', ...kept], null, 2));
writeFileSync(join(out, 'sw.js'), worker);
console.log('build-page: ' + out + ' (offline copy ' + version + ', ' + (kept.length + 1) + ' files)');
