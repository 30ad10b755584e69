#!/usr/bin/env bash
# Fuzzes the loaders with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default: 60 s each; every target)
# Targets: GameConfig LanguageConfig Settings RemoteConfig Script Preferences Options Replay. They run side by
# side, at most GL_JOBS at once. Each starts from its seed corpus (tests/fuzz/corpus/TARGET and the
# shipped asset) and keeps what it finds in build-fuzz/corpus/TARGET; an input that breaks a
# promise lands in build-fuzz/crashes/TARGET/ and is worth copying into tests/fuzz/corpus/TARGET/
# once fixed, so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(GameConfig LanguageConfig Settings RemoteConfig Script Preferences Options Replay)
JOBS=${GL_JOBS:-$(nproc)}
bash scripts/install-deps.sh clang

BUILD=build-fuzz
OPTS=(-DGL_FUZZ=ON -DGL_SANITIZE=ON -DGL_BUILD_RENDER=OFF -DGL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if command -v ccache >/dev/null 2>&1; then OPTS+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CXX=clang++ cmake -S . -B "$BUILD" -G Ninja "${OPTS[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seeds() {  # the shipped file a target reads, if any
  case "$1" in
    GameConfig | LanguageConfig) echo "assets/$1.json" ;;
    Settings) echo "assets/settings.json" ;;
  esac
}
run() {  # run TARGET: fuzz for SECONDS_EACH, the last status line in build-fuzz/TARGET.log
  local t=$1 work="$BUILD/corpus/$1" crashes="$BUILD/crashes/$1"
  # The store target syncs every save: a folder in memory keeps it from waiting on the disk.
  local tmp="$BUILD/tmp-$t"
  [ -w /dev/shm ] && tmp=/dev/shm
  mkdir -p "$work" "$crashes" "$tmp"
  cp -n tests/fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  local seed; seed=$(seeds "$t")
  [ -n "$seed" ] && cp -n "$seed" "$work/shipped-$(basename "$seed")"
  local dict=()
  case "$t" in
    Script) dict=(-dict=tests/fuzz/script.dict) ;;
    Replay) dict=(-dict=tests/fuzz/replay.dict) ;;
    Options) dict=(-dict=tests/fuzz/options.dict) ;;
    Preferences) ;;
    *) dict=(-dict=tests/fuzz/json.dict) ;;
  esac
  local status=0
  TMPDIR="$tmp" "$BUILD/tests/fuzz/fuzz_$t" "$work" "${dict[@]}" -max_len=32768 \
    -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" >"$BUILD/$t.log" 2>&1 || status=$?
  local speed; speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$BUILD/$t.log" | grep -o '[0-9]*$' || echo "?")
  local runs; runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/$t.log" | grep -o '[0-9]*$' || echo "?")
  local found; found=$(find "$crashes" -type f | wc -l)
  printf '%-15s %s: %s runs, %s per second, %s crash or timeout files (log: %s)\n' "$t" \
    "$([ $status -eq 0 ] && echo ok || echo FAILED)" "$runs" "$speed" "$found" "$BUILD/$t.log"
  return $status
}
export -f run seeds
export BUILD SECONDS_EACH
printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run {}'
