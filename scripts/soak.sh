#!/usr/bin/env bash
# Plays many levels headless and fails on any level that does not end.
#
#   scripts/soak.sh [--seeds N] [--levels-per-run K] [--from "1 5 10"] [--jobs J] [--bin PATH]
#
# From each saved level of --from (default 1 5 10 15 20 25 30) and each seed 1..N (default 20):
#   - the greedy bot and the random bot play K levels in a row (default 3; a lost level is retried),
#   - five scripts play one level each: a few swipes, then one more swipe and fight pressed 0, 0.1,
#     0.25, 0.3 and 0.55 s after it, while the board still settles that swipe.
# A run fails when it exits with any status but 0 (3: a level did not end in the time given) or
# prints fewer results than the levels it was to play. Each run has LIMIT_PER_LEVEL seconds of game
# time per level (default 900, far more than the longest level takes).
# Prints one line per failed run, then the totals; exit status 1 when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

DELAYS=(0 0.1 0.25 0.3 0.55)
DIRS=(up down left right)
LIMIT_PER_LEVEL=${LIMIT_PER_LEVEL:-900}

# One run: KIND (greedy, random or fight-DELAY), saved LEVEL, SEED, levels to play K, the binary.
# Prints "ok|FAIL KIND LEVEL SEED ended wins losses [why]".
run_one() {
  local kind=$1 level=$2 seed=$3 k=$4 bin=$5 root=$6
  local dir="$root/$kind-$level-$seed"
  mkdir -p "$dir"
  sqlite3 "$dir/prefs.sqlite3" \
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value NOT NULL);
     INSERT INTO prefs VALUES('CurLevel', 'int', $level);"
  # The checkout's assets: a --bin outside the build tree would look for installed ones.
  local args=(--headless --assets "$PWD/assets" --data-dir "$dir" --seed "$seed")
  local want=$k
  case $kind in
    greedy | random) args+=(--bot "$kind" --levels "$k" --max-sim-seconds $((k * LIMIT_PER_LEVEL))) ;;
    fight-*)
      want=1
      local delay=${kind#fight-}
      # The swipes before the last one differ by level and seed, the same on every rerun.
      RANDOM=$((level * 1000 + seed))
      {
        echo tap
        local swipes=$((RANDOM % 12))
        for ((i = 0; i < swipes; ++i)); do echo "swipe ${DIRS[RANDOM % 4]}"; done
        echo "swipe ${DIRS[RANDOM % 4]}"
        [ "$delay" = 0 ] || echo "wait $delay"
        echo fight
        echo "until end $LIMIT_PER_LEVEL"
      } >"$dir/script.txt"
      args+=(--script "$dir/script.txt" --max-sim-seconds $((2 * LIMIT_PER_LEVEL)))
      ;;
  esac
  local code=0
  "$bin" "${args[@]}" >"$dir/out.jsonl" 2>"$dir/err.txt" || code=$?
  local ended wins losses
  ended=$(grep -c '"result"' "$dir/out.jsonl" || true)
  wins=$(grep -c '"result":"win"' "$dir/out.jsonl" || true)
  losses=$(grep -c '"result":"lose"' "$dir/out.jsonl" || true)
  local why=""
  if [ "$code" -ne 0 ]; then
    why="exit $code: $(grep -v '^[IW] ' "$dir/err.txt" | tail -n 1)"
  elif [ "$ended" -lt "$want" ]; then
    why="$ended of $want levels ended"
  fi
  if [ -n "$why" ]; then
    echo "FAIL $kind $level $seed $ended $wins $losses $why"
  else
    echo "ok $kind $level $seed $ended $wins $losses"
    rm -rf "$dir"
  fi
}

if [ "${1:-}" = "--one" ]; then
  shift
  run_one "$@"
  exit 0
fi

SEEDS=20
K=3
FROM="1 5 10 15 20 25 30"
JOBS=$(nproc)
BIN=build/app/gridlegion
while [ $# -gt 0 ]; do
  case $1 in
    --seeds) SEEDS=$2; shift 2 ;;
    --levels-per-run) K=$2; shift 2 ;;
    --from) FROM=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --bin) BIN=$2; shift 2 ;;
    *) echo "soak.sh: unknown option $1 (see the script's header)" >&2; exit 2 ;;
  esac
done
[ -x "$BIN" ] || { echo "soak.sh: $BIN is missing: build first (scripts/test.sh)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "soak.sh: needs sqlite3 (scripts/install-deps.sh)" >&2; exit 2; }

ROOT=$(mktemp -d "${TMPDIR:-/tmp}/soak.XXXXXX")
export LIMIT_PER_LEVEL
# A sanitizer build's finding ends its run with a failing status.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
start=$(date +%s)
results=$(
  for level in $FROM; do
    for ((seed = 1; seed <= SEEDS; ++seed)); do
      for kind in greedy random "${DELAYS[@]/#/fight-}"; do echo "$kind $level $seed $K $BIN $ROOT"; done
    done
  done | xargs -P "$JOBS" -L 1 bash "$0" --one
)
elapsed=$(($(date +%s) - start))

echo "$results" | grep '^FAIL' || true
echo "$results" | awk -v secs="$elapsed" -v root="$ROOT" '
  { runs++; ended += $5; wins += $6; losses += $7; if ($1 == "FAIL") failed++ }
  END {
    printf "soak: %d runs, %d levels ended (%d won, %d lost), %d runs failed, %d s\n",
           runs, ended, wins, losses, failed, secs
    if (failed) printf "soak: the failed runs keep their data, script and output under %s\n", root
    exit failed ? 1 : 0
  }' || exit 1
rm -rf "$ROOT"
