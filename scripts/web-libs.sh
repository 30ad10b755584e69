#!/usr/bin/env bash
# Builds the C and C++ libraries the game needs for the web from Debian's own source packages,
# once, into a cache folder outside the source tree keyed by their versions and by this recipe.
# Prints the install prefix as its last line. Usage: scripts/web-libs.sh [bench]
# With "bench", Google Benchmark is built too (into the same prefix), for the benchmarks' web build.
# The machine's apt configuration is never touched: the source list, the package lists and apt's
# cache are private files below the cache folder.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/web-env.sh"
web_setup_emscripten

PACKAGES=(libsdl2 libsdl2-ttf libsdl2-mixer freetype bullet sqlite3)
WITH_BENCH=0
if [ "${1:-}" = bench ]; then WITH_BENCH=1; fi
JOBS=${GL_JOBS:-$(nproc)}
APT_DIR="$WEB_CACHE_BASE/apt"
SRC_DIR="$WEB_CACHE_BASE/sources"
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial" "$SRC_DIR"

# Debian's mirror: the one apt already uses for the release's main archive.
mirror() {
  local uri
  uri=$(grep -hsE '^(URIs:|deb )' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list \
          /etc/apt/sources.list 2>/dev/null | grep -v security |
        sed -E 's/^URIs:[[:space:]]*//; s/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?//' |
        awk '{print $1; exit}')
  echo "${uri:-http://deb.debian.org/debian}"
}
CODENAME=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(mirror) $CODENAME main" \
  >"$APT_DIR/sources.list"
APT=(apt-get -q -o Dir::Etc::sourcelist="$APT_DIR/sources.list" -o Dir::Etc::sourceparts=/nonexistent
     -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache"
     -o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User="$(id -un)")

# The lists are refreshed when possible; an offline machine with lists from before goes on.
if ! "${APT[@]}" update >"$APT_DIR/update.log" 2>&1; then
  if ! ls "$APT_DIR/lists/"*Sources* >/dev/null 2>&1; then
    cat "$APT_DIR/update.log" >&2
    echo "web-libs: cannot read Debian's source lists" >&2
    exit 1
  fi
  echo "web-libs: source lists not refreshed (offline?); using the ones from before" >&2
fi
FETCH=("${PACKAGES[@]}")
[ $WITH_BENCH -eq 1 ] && FETCH+=(benchmark)
(cd "$SRC_DIR" && "${APT[@]}" source --download-only "${FETCH[@]}" >"$APT_DIR/source.log" 2>&1) ||
  { cat "$APT_DIR/source.log" >&2; exit 1; }

# Newest .dsc of each package.
dsc_of() { ls -1 "$SRC_DIR/$1"_*.dsc | sort -V | tail -1; }
KEY_TEXT="emcc $EMCC_VERSION"$'\n'"$(sha1sum "$HERE/web-libs.sh" | cut -c1-12)"
for p in "${PACKAGES[@]}"; do KEY_TEXT+=$'\n'"$(basename "$(dsc_of "$p")")"; done
KEY="$(echo "$KEY_TEXT" | sha1sum | cut -c1-16)"
OUT="$WEB_CACHE_BASE/libs-$KEY"
PREFIX="$OUT/prefix"
mkdir -p "$OUT/src" "$OUT/logs" "$PREFIX"
echo "$KEY_TEXT" >"$OUT/versions.txt"

unpack() {  # unpack PACKAGE: the patched source tree's path
  local dir="$OUT/src/$1"
  if [ ! -d "$dir" ]; then
    dpkg-source --no-check -x "$(dsc_of "$1")" "$dir" >"$OUT/logs/$1-unpack.log" 2>&1
  fi
  echo "$dir"
}

# Every object of a threaded wasm program must be built for shared memory: the network thread needs
# it, so the libraries are built with -pthread too.
FLAGS="-O2 -pthread"
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
              -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
              -DCMAKE_C_FLAGS_RELEASE="$FLAGS -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$FLAGS -DNDEBUG"
              -DCMAKE_C_FLAGS="-pthread" -DCMAKE_CXX_FLAGS="-pthread"
              -DBUILD_SHARED_LIBS=OFF -Wno-dev)

cmake_build() {  # cmake_build NAME SOURCE [cmake options...] [-- targets...]
  local name=$1 src=$2; shift 2
  local opts=() targets=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do opts+=("$1"); shift; done
  [ $# -gt 0 ] && shift && targets=("$@")
  local bld="$OUT/build/$name"
  emcmake cmake -S "$src" -B "$bld" "${CMAKE_COMMON[@]}" "${opts[@]}" >"$OUT/logs/$name.log" 2>&1
  if [ ${#targets[@]} -eq 0 ]; then
    cmake --build "$bld" -j "$JOBS" --target install >>"$OUT/logs/$name.log" 2>&1
  else
    cmake --build "$bld" -j "$JOBS" --target "${targets[@]}" >>"$OUT/logs/$name.log" 2>&1
  fi
}

build_sdl2() {
  cmake_build sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_CCACHE=OFF
}
build_freetype() {
  cmake_build freetype "$(unpack freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
}
build_ttf() {
  cmake_build ttf "$(unpack libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
}
build_mixer() {
  cmake_build mixer "$(unpack libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}
# Only the three libraries the game links; the rest of the tree (demos, extras, soft bodies) is
# not built.
build_bullet() {
  local src; src="$(unpack bullet)"
  cmake_build bullet "$src" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -- BulletDynamics BulletCollision LinearMath
  mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
  cp "$OUT/build/bullet/src/BulletDynamics/libBulletDynamics.a" \
     "$OUT/build/bullet/src/BulletCollision/libBulletCollision.a" \
     "$OUT/build/bullet/src/LinearMath/libLinearMath.a" "$PREFIX/lib/"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
}
# SQLite's tree makes its one-file form with a host build step (tclsh); that file is then
# compiled for the web, with its mutexes: the outbox (network thread) and the preferences (main
# thread) use it at the same time.
build_sqlite() {
  local src bld="$OUT/build/sqlite"; src="$(unpack sqlite3)"
  mkdir -p "$bld" "$PREFIX/lib" "$PREFIX/include"
  {
    (cd "$bld" && "$src/configure" --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c)
    emcc $FLAGS -DNDEBUG -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
      -c "$bld/sqlite3.c" -o "$bld/sqlite3.o"
    emar rcs "$PREFIX/lib/libsqlite3.a" "$bld/sqlite3.o"
    cp "$bld/sqlite3.h" "$PREFIX/include/"
  } >"$OUT/logs/sqlite.log" 2>&1
}

run() {  # run NAME: the step in the background, its failure reported with its log
  local name=$1
  if ! "build_$name"; then
    echo "web-libs: building $name failed; its log:" >&2
    tail -40 "$OUT/logs/$name.log" >&2 || true
    return 1
  fi
  echo "web-libs: $name built" >&2
}

build_benchmark() {
  cmake_build benchmark "$(unpack benchmark)" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_ENABLE_INSTALL=ON \
    -DGIT_VERSION=0.0.0  # Debian's tree reads no version from git: the project's own one
}
# Google Benchmark is a stage of its own: the game's libraries do not wait for it.
if [ $WITH_BENCH -eq 1 ] && [ -f "$OUT/done" ] && [ ! -f "$OUT/done-benchmark" ]; then
  build_benchmark || { tail -40 "$OUT/logs/benchmark.log" >&2; exit 1; }
  touch "$OUT/done-benchmark"
fi
if [ -f "$OUT/done" ] && { [ $WITH_BENCH -eq 0 ] || [ -f "$OUT/done-benchmark" ]; }; then echo "$PREFIX"; exit 0; fi
start=$(date +%s)
echo "web-libs: building the web libraries into $OUT (a few minutes, once)" >&2
# Bullet is the longest; it starts first. SDL's two companions wait for SDL and freetype.
run bullet & p1=$!
run sqlite & p2=$!
( run sdl2 & a=$!; run freetype & b=$!; wait $a && wait $b && { run ttf & c=$!; run mixer & d=$!; wait $c && wait $d; } ) & p3=$!
fail=0
for p in $p1 $p2 $p3; do wait $p || fail=1; done
[ $fail -eq 0 ] || exit 1
echo "web-libs: done in $(( $(date +%s) - start )) s" >&2
touch "$OUT/done"
if [ $WITH_BENCH -eq 1 ]; then
  run benchmark
  touch "$OUT/done-benchmark"
fi
echo "$PREFIX"
