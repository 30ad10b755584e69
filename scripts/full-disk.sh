#!/usr/bin/env bash
# Plays on a disk that fills, by hand (as root: it mounts a filesystem).
#
#   sudo scripts/full-disk.sh [--bin PATH] [--left KB] [--levels N]
#
# Mounts a 400 KB memory filesystem in a mount namespace of its own (it is gone when the script
# ends), plays one level there, fills the filesystem until --left KB (default 40) remain, plays
# --levels levels (default 3) with its log, then frees the space and launches once more. Prints the
# lines that say what happened, the exit status of the full run (1: the last progress could not
# be saved) and the level the next launch starts at.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=build/app/gridlegion
LEFT=40
LEVELS=3
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) BIN=$2; shift 2 ;;
    --left) LEFT=$2; shift 2 ;;
    --levels) LEVELS=$2; shift 2 ;;
    *) echo "usage: $0 [--bin PATH] [--left KB] [--levels N]" >&2; exit 2 ;;
  esac
done
BIN=$(realpath "$BIN")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export BIN LEFT LEVELS WORK
unshare --mount --propagation private bash -c '
  set -euo pipefail
  mkdir -p "$WORK/disk"
  mount -t tmpfs -o size=400k tmpfs "$WORK/disk"
  game() { "$BIN" --headless --data-dir "$WORK/disk/data" --seed 3 --bot greedy "$@"; }
  game --levels 1 >/dev/null
  avail=$(df -k --output=avail "$WORK/disk" | tail -1)
  dd if=/dev/zero of="$WORK/disk/filler" bs=1k count=$((avail - LEFT)) 2>/dev/null
  echo "== $LEVELS levels with ${LEFT} KB left"
  set +e
  game --levels "$LEVELS" --log "$WORK/full.log" >"$WORK/full.out" 2>"$WORK/full.err"
  echo "exit status $?, $(grep -c "\"result\"" "$WORK/full.out") levels played"
  set -e
  grep -v "^I " "$WORK/full.log" || true
  cat "$WORK/full.err"
  rm "$WORK/disk/filler"
  echo "== the next launch, with room again"
  game --levels 1 | head -1
'
