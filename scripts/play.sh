#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to the game (e.g. --window 540x960).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
# Build output goes to stderr: standard output is the game's own console.
cmake --build build -j"$(nproc)" --target kestrand >&2
exec build/kestrand "$@"
