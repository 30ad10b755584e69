#!/usr/bin/env bash
# The builds users and distributions make besides scripts/test.sh's: GCC Release (-O3, where GCC
# finds warnings the other levels do not) and clang. Every warning is an error here, the tests are
# built (their code must compile as cleanly) and run; benchmarks are left out to keep it short.
# Usage: scripts/extra-builds.sh [release|clang]...   (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if ! command -v clang++ >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang
fi
JOBS=${GL_JOBS:-$(nproc)}
export SDL_AUDIODRIVER=dummy

build() {  # build NAME COMPILER BUILD_TYPE
  local dir="build-$1" opts=(-DCMAKE_BUILD_TYPE="$3" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DGL_BUILD_BENCH=OFF)
  if command -v ccache >/dev/null 2>&1; then opts+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  echo "extra build: $1 ($2, $3)"
  CXX=$2 cmake -S . -B "$dir" -G Ninja "${opts[@]}" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  ctest --test-dir "$dir" --output-on-failure -j "$JOBS"
}

for which in "${@:-release clang}"; do
  for w in $which; do
    case "$w" in
      release) build release g++ Release ;;
      clang) build clang clang++ RelWithDebInfo ;;
      *) echo "extra-builds: unknown build $w (release or clang)" >&2; exit 2 ;;
    esac
  done
done
