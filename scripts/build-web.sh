#!/usr/bin/env bash
# Builds the game for the web into build-web/: gridlegion.js, .wasm, .data and .worker.js, which
# the page in web/ loads, and which node runs headless:
#   node --no-experimental-fetch build-web/gridlegion.js --headless --bot greedy --levels 5
# Installs what it needs first; the libraries are built from Debian's sources once and kept in
# ${XDG_CACHE_HOME:-~/.cache}/gridlegion-web (GL_WEB_CACHE overrides it); then the tests of the
# web's own sides run under node. Usage: scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-env.sh
BUILD=${GL_WEB_BUILD:-build-web}
web_configure "$BUILD" "" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$BUILD" -j "$JOBS" --target gridlegion
# The page and node look for the program's files at the build folder's top.
for f in gridlegion.js gridlegion.wasm gridlegion.data gridlegion.worker.js; do
  [ -f "$BUILD/app/$f" ] && cp -f "$BUILD/app/$f" "$BUILD/$f"
done
# The page beside the program: loader, offline copy, manifest, the bundled line breaker.
(cd web && npm ci --no-audit --no-fund --loglevel=error)
node web/build-page.mjs "$BUILD"
# The tests of the web's own sides (line breaks, fonts) under node; GL_WEB_TESTS=0 skips them.
if [ "${GL_WEB_TESTS:-1}" != 0 ]; then
  cmake --build "$BUILD" -j "$JOBS" --target web_test_text
  ctest --test-dir "$BUILD" --output-on-failure
fi
echo "build-web: $(du -k "$BUILD/gridlegion.wasm" | cut -f1) KB wasm, $(gzip -9c "$BUILD/gridlegion.wasm" | wc -c | awk '{printf "%d", $1/1024}') KB gzipped, in $BUILD/"
