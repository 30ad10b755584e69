#!/usr/bin/env bash
# The battle's step on both platforms in one go: bench/BattleBench built for WebAssembly and run
# in the installed Chromium and under node, then the desktop's build of the same program. Usage: scripts/bench-web.sh [ARGS...]
# (ARGS go to both, e.g. --benchmark_filter=BM_BattleStep/250). Builds into build-web-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-env.sh
web_configure build-web-bench bench -DGL_WEB_BENCH=ON
cmake --build build-web-bench -j "$JOBS" --target bench_BattleBench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGL_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$JOBS" --target bench_BattleBench
echo "== WebAssembly in Chromium"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node bench/web/run-in-browser.mjs build-web-bench/bench "$@"
echo "== WebAssembly under node $(node --version)"
node --no-experimental-fetch build-web-bench/bench/bench_BattleBench.js "$@"
echo "== native"
build-bench/bench/bench_BattleBench "$@"
