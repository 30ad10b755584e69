#!/usr/bin/env bash
# Serves the page built by scripts/build-web.sh at http://127.0.0.1:8080/ (another port: --port N).
set -euo pipefail
cd "$(dirname "$0")/.."
exec node web/serve.mjs build-web "$@"
