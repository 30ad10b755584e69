#!/usr/bin/env bash
# Plays the web page built by scripts/build-web.sh in the installed Chromium (headless, software
# GL), served from 127.0.0.1: a phone at 390x844 with touch, and a desktop window.
# Usage: scripts/test-web.sh [node --test options, e.g. --test-name-pattern=offline]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web-tests
if [ ! -f build-web/index.html ] || [ ! -f build-web/gridlegion.wasm ]; then
  echo "test-web: build-web/ has no page: run scripts/build-web.sh first" >&2
  exit 1
fi
# The tests' driver, from the npm registry at the version the lock file names; no browser is
# downloaded: the tests drive the one on PATH.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node --test --test-concurrency=1 "$@" tests/web/
