#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site/ and serves it on
# http://127.0.0.1:8080/ (PORT=N for another port). `scripts/web.sh build` only builds.
# Build output goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-serve}"
case "$mode" in
  build | serve) ;;
  *)
    echo "usage: scripts/web.sh [build|serve]" >&2
    exit 2
    ;;
esac

scripts/install-deps.sh
deps="$(scripts/web-deps.sh)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
generator=()
command -v ninja >/dev/null && [ ! -f build-web/Makefile ] && generator=(-G Ninja)
emcmake cmake -S . -B build-web "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DKESTRAND_WERROR=ON -DKESTRAND_WEB_DEPS="$deps" >&2
cmake --build build-web -j"$jobs" >&2
echo "kestrand: the site is in build-web/site/" >&2
[ "$mode" = build ] && exit 0
exec python3 web/serve.py build-web/site --port "${PORT:-8080}"
