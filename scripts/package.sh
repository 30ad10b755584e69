#!/usr/bin/env bash
# Builds the Debian package the way a distribution builds a program (its compiler and hardening
# flags, no tests, no benchmarks, the games layout under /usr) as a GCC Release build (-O3, where
# GCC warns of things the other levels do not; every warning is an error here), checks it (lintian with no error or warning, the
# desktop entry, the AppStream metainfo) and plays it from a scratch root: one level headless and
# the desktop entry's command under a virtual display. Usage: scripts/package.sh [OUT_DIR]
# The .deb is left in OUT_DIR (default build-package/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package

BUILD=build-package
OUT=${1:-$BUILD}
JOBS=${GL_JOBS:-$(nproc)}
# Debian's own flags, hardening included; CMake reads no CPPFLAGS, so they go with the C++ flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
OPTS=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_CXX_COMPILER=g++
      -DCMAKE_INSTALL_PREFIX=/usr -DGL_DEBIAN_LAYOUT=ON -DGL_BUILD_TESTS=OFF -DGL_BUILD_BENCH=OFF)
if command -v ccache >/dev/null 2>&1; then OPTS+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD" -G Ninja "${OPTS[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
rm -f "$BUILD"/gridlegion_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(ls "$BUILD"/gridlegion_*.deb)
mkdir -p "$OUT"
[ "$OUT" = "$BUILD" ] || cp "$DEB" "$OUT"/
echo "package: $DEB"

echo "package: checks"
desktop-file-validate desktop/org.gridlegion.gridlegion.desktop
appstreamcli validate --no-net --pedantic desktop/org.gridlegion.gridlegion.metainfo.xml >/dev/null
lintian --fail-on error,warning --tag-display-limit 0 "$DEB"
# Every dependency it names can be met here.
apt-get install --simulate -qq "./$DEB" >/dev/null

echo "package: played from a scratch root"
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
dpkg-deb -x "$DEB" "$ROOT"
export SDL_AUDIODRIVER=dummy
# From elsewhere, with the source and build trees out of reach by path.
cd "$ROOT"
line=$("$ROOT/usr/games/gridlegion" --headless --seed 3 --bot greedy --levels 1 --data-dir "$ROOT/data")
case "$line" in *'"level":1'*) ;; *) echo "package: no level line from the installed game: $line" >&2; exit 1 ;; esac
# The desktop entry's command line, as a menu would start it (with a frame limit so that it ends).
exec_line=$(sed -n 's/^Exec=//p' "$ROOT/usr/share/applications/org.gridlegion.gridlegion.desktop")
PATH="$ROOT/usr/games:$PATH" XDG_DATA_HOME="$ROOT/xdg" \
  xvfb-run -a -s "-screen 0 1280x720x24" $exec_line --frames 30
echo "package: passed"
