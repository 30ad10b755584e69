#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [--sanitize]
# The sanitizer build is also the clang build: GCC builds the plain one, so both compilers see
# every file with every warning.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then bash scripts/install-deps.sh clang; else bash scripts/install-deps.sh; fi

BUILD=build
# Warnings are errors here and in CI; a plain cmake build leaves that choice to whoever builds.
OPTS=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  BUILD=build-sanitize
  OPTS+=(-DGL_SANITIZE=ON -DGL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++)
fi
JOBS=${GL_JOBS:-$(nproc)}
# A compiler cache, when the machine has one, makes rebuilds of several checkouts cheap.
if command -v ccache >/dev/null 2>&1; then OPTS+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
export SDL_AUDIODRIVER=dummy
# Set before the build too: test discovery runs the instrumented programs.
if [ "$BUILD" = build-sanitize ]; then
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
# A build folder made by another compiler would be wiped by CMake's compiler change, and the
# options above lost with its cache: start it afresh instead.
if [ "$BUILD" = build-sanitize ] && [ -f "$BUILD/CMakeCache.txt" ] &&
   ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$BUILD/CMakeCache.txt"; then
  rm -rf "$BUILD"
fi
cmake -S . -B "$BUILD" -G Ninja "${OPTS[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
