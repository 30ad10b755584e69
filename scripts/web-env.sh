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
