#!/usr/bin/env bash
# Builds the browser version and runs its tests in headless Chromium against the desktop
# binary given as the first argument (default: build-test/kestrand).
set -euo pipefail
cd "$(dirname "$0")/.."
binary="$(realpath "${1:-build-test/kestrand}")"
[ -x "$binary" ] || { echo "kestrand: web tests: no desktop binary at $binary" >&2; exit 1; }

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "kestrand: web tests: $tool is missing (Node.js 18 or later)" >&2; exit 1; }
done

scripts/web.sh build
cd web/tests
npm ci --no-audit --no-fund --loglevel=error >&2
start=$SECONDS
KESTRAND_BINARY="$binary" npm test --silent
echo "kestrand: browser tests took $((SECONDS - start)) s" >&2
