#!/usr/bin/env bash
# A long random-touch run: the wild-finger test of the unit tests, played for TOUCHES random
# steps in all (touches, drags, cancels, pauses) in rounds of a million, each round with its own
# seed, several rounds at once. Use the sanitizer build to catch memory faults as well.
#   tools/soak/random_touches.sh BUILD_DIR [TOUCHES [JOBS]]   (default: 4000000 steps, 4 jobs)
set -euo pipefail
build="${1:?usage: random_touches.sh BUILD_DIR [TOUCHES [JOBS]]}"
total="${2:-4000000}"
jobs="${3:-4}"
per_round=1000000
rounds=$(((total + per_round - 1) / per_round))
tests="$build/tests/kestrand_tests"
logs="$(mktemp -d)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../.." && pwd)/tests/lsan.supp:print_suppressions=0"

start=$(date +%s)
failed=0
seq 1 "$rounds" | xargs -P "$jobs" -I{} sh -c \
  "KESTRAND_WILD_STEPS=$per_round KESTRAND_WILD_SEED={} '$tests' \
     --gtest_filter='WildFingerTest.*' >'$logs/round{}.log' 2>&1 || echo {} >>'$logs/failed'"
[ -f "$logs/failed" ] && failed=$(wc -l <"$logs/failed")
echo "random touches: $rounds rounds x $per_round steps ($((rounds * per_round)) in all)," \
  "$failed rounds failed, $(($(date +%s) - start)) s; logs in $logs" >&2
[ "$failed" -eq 0 ]
