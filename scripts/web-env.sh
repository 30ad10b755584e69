# Sourced by the web build scripts: the emscripten environment and the library cache's place.
# Debian's emscripten freezes its cache of system libraries; ours is a writable copy kept beside
# the web libraries, and emcc reads a config of our own that points at it.

WEB_CACHE_BASE="${GL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gridlegion-web}"
EMCC_VERSION="$(cat /usr/share/emscripten/emscripten-version.txt | tr -d '"[:space:]')"
mkdir -p "$WEB_CACHE_BASE"

web_setup_emscripten() {
  local cache="$WEB_CACHE_BASE/emcache-$EMCC_VERSION"
  if [ ! -f "$cache/.copied" ]; then
    rm -rf "$cache" && mkdir -p "$cache"
    cp -a /usr/share/emscripten/cache/. "$cache/"
    touch "$cache/.copied"
  fi
  export EM_CONFIG="$WEB_CACHE_BASE/emscripten-config-$EMCC_VERSION"
  cat >"$EM_CONFIG" <<EOF
EMSCRIPTEN_ROOT = '/usr/share/emscripten'
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = '$(command -v node)'
FROZEN_CACHE = False
CACHE = '$cache'
LLVM_ADD_VERSION = '14'
CLANG_ADD_VERSION = '14'
EOF
  export NODE_PATH=/usr/share/nodejs
}

# web_configure BUILD_DIR [web-libs.sh argument] [cmake options...]: installs what the web build
# needs, builds the web libraries (or finds them cached), sets emcc up and configures BUILD_DIR.
# Sets JOBS.
web_configure() {
  local build=$1 libs=${2:-}
  shift 2 || shift $#
  local here; here="$(dirname "${BASH_SOURCE[0]}")"
  bash "$here/install-deps.sh" web
  local prefix; prefix="$(bash "$here/web-libs.sh" $libs | tail -1)"
  web_setup_emscripten
  JOBS=${GL_JOBS:-$(nproc)}
  local opts=(-DCMAKE_BUILD_TYPE=Release -DGL_WEB_PREFIX="$prefix" "$@")
  if command -v ccache >/dev/null 2>&1; then opts+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  emcmake cmake -S . -B "$build" -G Ninja "${opts[@]}" >/dev/null
}
