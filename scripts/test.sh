#!/usr/bin/env bash
# Sets up, builds and runs every test twice: a normal build, then an address and
# undefined-behaviour sanitizer build. Warnings are errors in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

echo "== formatting" >&2
sources() {
  git ls-files '*.cpp' '*.h' 2>/dev/null ||
    find app game runtime screens tests tools \( -name '*.cpp' -o -name '*.h' \) -print
}
sources | xargs clang-format --dry-run --Werror

run_suite() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -DKESTRAND_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "== normal build" >&2
run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (address, undefined)" >&2
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTRAND_SANITIZE=address,undefined
echo "== fuzzing the parsers (20 s each)" >&2
tools/fuzz/run.sh 20

echo "== browser build and tests (headless Chromium)" >&2
scripts/web-test.sh build-test/kestrand
