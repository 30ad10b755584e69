#!/usr/bin/env bash
# End-to-end run of the window under a virtual display: the renderer's own checks, then the game
# played by the bot, with a screenshot of the board and one after the fight has started. Fails when
# a picture is missing, blank or of one colour.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh e2e

BUILD=${GL_E2E_BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD" -j "${GL_JOBS:-$(nproc)}" --target gridlegion test_render test_app

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
XVFB=(xvfb-run -a -s "-screen 0 1280x720x24")
export SDL_AUDIODRIVER=dummy

echo "e2e: the balance report page in a headless browser"
"$BUILD/tests/test_app" --gtest_filter='BalanceSweepTest.ReportPage*' --gtest_brief=1

echo "e2e: renderer checks in a window"
# The battle picture test leaves its pictures of levels 1, 10 and 20 at every size here.
GL_SHOTS_DIR="$OUT" "${XVFB[@]}" "$BUILD/tests/test_render" --gtest_brief=1

run_shot() {  # run_shot FRAMES FILE
  "${XVFB[@]}" "$BUILD/app/gridlegion" --bot greedy --seed 7 --data-dir "$OUT/data-$1" \
    --now 2026-01-05T10:00:00 --frames "$1" --screenshot "$2"
}
echo "e2e: the board before the fight"
run_shot "${GL_E2E_BOARD_FRAMES:-40}" "$OUT/board.png"
echo "e2e: the battle"
run_shot "${GL_E2E_BATTLE_FRAMES:-360}" "$OUT/battle.png"

GL_E2E_SHOTS="$(echo "$OUT"/*.png)" GL_E2E_BOARD="$OUT/board.png" GL_E2E_BATTLE="$OUT/battle.png" \
  "$BUILD/tests/test_render" --gtest_filter='ScreenshotCheck*' --gtest_brief=1
if [ -n "${GL_E2E_KEEP:-}" ]; then mkdir -p "$GL_E2E_KEEP" && cp "$OUT"/*.png "$GL_E2E_KEEP"/; fi
echo "e2e: passed"
