#!/usr/bin/env bash
# Builds and runs the tests, all of them or one subset. Warnings are errors in every build.
#
#   scripts/test.sh [all]             what CI runs: formatting, lint, the normal build's unit and
#                                     end-to-end tests, the same under ASan + UBSan, 20 s of
#                                     fuzzing on each parser, the Debian packages and lintian,
#                                     the browser build and its tests
#   scripts/test.sh unit [CTEST ARG...]   the unit tests of the normal build (-R PATTERN: some)
#   scripts/test.sh e2e [CTEST ARG...]    the end-to-end tests of the real binary
#   scripts/test.sh web               the browser build and its tests in headless Chromium
#   scripts/test.sh fuzz [SECONDS]    libFuzzer on each parser (20 s each by default)
#   scripts/test.sh deb               the Debian source and binary packages, lintian --pedantic
#   scripts/test.sh lint [all]        clang-tidy on the files changed from main, or on all
#
# `all` lints the changed files only, unless KESTRAND_LINT=all (CI) asks for every file.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-all}"
[ $# -gt 0 ] && shift
case "$mode" in
  all | unit | e2e | web | fuzz | lint | deb) ;;
  *)
    echo "usage: scripts/test.sh [all|unit|e2e|web|fuzz|lint|deb] [ARG...]" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh
jobs="${KESTRAND_JOBS:-$(nproc)}"  # KESTRAND_JOBS=N on a shared machine

formatting() {
  echo "== formatting" >&2
  { git ls-files '*.cpp' '*.h' 2>/dev/null ||
    find app game runtime screens tests tools \( -name '*.cpp' -o -name '*.h' \) -print; } |
    xargs clang-format --dry-run --Werror
}

# build DIR CMAKE_ARG...: configures and builds DIR.
build() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -DKESTRAND_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}
normal_build() { build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo; }

# run DIR CTEST_ARG...
run() {
  local dir="$1"
  shift
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@"
}

sanitized() {
  echo "== sanitizer build (address, undefined)" >&2
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  build build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTRAND_SANITIZE=address,undefined
  # NOTE: Mesa unloads its GL driver before LeakSanitizer looks, so what the driver keeps for
  # the process shows as a leak from an unknown module that no suppression can name. Loaded
  # up front, the driver and its loaders stay in place and their memory stays reachable.
  local gl_driver
  gl_driver="$(ls /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0 \
    /usr/lib/*/libGLX_mesa.so.0 2>/dev/null | paste -sd: || true)"
  if [ -n "$gl_driver" ]; then
    LD_PRELOAD="$gl_driver${LD_PRELOAD:+:$LD_PRELOAD}" \
      ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0" run build-asan "$@"
  else
    run build-asan "$@"
  fi
}

fuzz() {
  echo "== fuzzing the parsers (${1:-20} s each)" >&2
  tools/fuzz/run.sh "${1:-20}"
}

web() {
  echo "== browser build and tests (headless Chromium)" >&2
  scripts/web-test.sh build-test/kestrand
}

deb() {
  echo "== Debian source and binary packages (dpkg-buildpackage, lintian --pedantic)" >&2
  scripts/deb-test.sh
}

lint() {
  echo "== lint (clang-tidy)" >&2
  scripts/lint.sh build-test "$@"
}

case "$mode" in
  unit | e2e)
    normal_build
    run build-test -L "^$mode\$" "$@"
    ;;
  web)
    normal_build
    web
    ;;
  fuzz) fuzz "$@" ;;
  deb) deb ;;
  lint)
    normal_build
    lint "$@"
    ;;
  all)
    formatting
    echo "== normal build" >&2
    normal_build
    lint ${KESTRAND_LINT:+"$KESTRAND_LINT"}
    run build-test
    sanitized
    fuzz
    deb
    web
    ;;
esac
