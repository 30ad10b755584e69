#!/usr/bin/env bash
# Builds the tests where threads meet (the network delivery worker and the game thread share the
# outbox and the record list) with ThreadSanitizer, and runs them. Not part of CI: a clang build
# of its own. Usage: scripts/tsan.sh [CTEST_REGEX]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang
BUILD=build-tsan
FILTER=${1:-NetworkDelivery|NetworkServices|NetworkWorker|AnalyticsRecord|RemoteConfigFetch|EventOutbox|AnalyticsDelivery|HttpClient|PlatformStandIns|StopSignal}
OPTS=(-DGL_TSAN=ON -DGL_BUILD_BENCH=OFF -DGL_BUILD_RENDER=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
if command -v ccache >/dev/null 2>&1; then OPTS+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
JOBS=${GL_JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja "${OPTS[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target gridlegion test_app test_platform test_game_publisher
# A report fails the test that caused it; the game processes the app tests start report too.
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" -R "$FILTER"
