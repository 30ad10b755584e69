#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (try --help).
# Paths among them (--screenshot, --script, --data-dir) are the caller's, from the caller's folder.
set -euo pipefail
CALLER=$PWD
cd "$(dirname "$0")/.."
ROOT=$PWD
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "${GL_JOBS:-$(nproc)}" --target gridlegion
cd "$CALLER"
exec "$ROOT/build/app/gridlegion" "$@"
