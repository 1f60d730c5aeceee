#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs
# each for SECONDS, several at once when there are cores for it.
#   tools/fuzz/run.sh [SECONDS [TARGET...]]     (default: 60 s, every target)
# FUZZ_TIMEOUT (default 30 s) is how long one input may run before it counts as a hang.
# Inputs found that reach new code go to build-fuzz/corpus/<target>/; a crash is saved under
# build-fuzz/crashes/<target>/, its log printed, and the script exits 1. Replay one with
#   build-fuzz/tools/fuzz/fuzz_<target> <file>
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(bank box catalogue drive_line links)
build=build-fuzz
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DKESTRAND_FUZZ=ON -DKESTRAND_SANITIZE=address,undefined,fuzzer-no-link \
  >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}" >&2

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local target="$1" corpus="$build/corpus/$1" crashes="$build/crashes/$1/"
  mkdir -p "$corpus" "$crashes"
  # The committed bank is the best seed there is; it is copied, not committed twice.
  [ "$target" = bank ] && cp data/questions.json "$corpus/committed-bank.json"
  [ "$target" = catalogue ] && cp po/*.po "$corpus/"
  local dict=()
  [ -f "tools/fuzz/$target.dict" ] && dict=(-dict="tools/fuzz/$target.dict")
  "$build/tools/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-30}" \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes" "${dict[@]}" \
    "$corpus" "tools/fuzz/corpus/$target" >"$build/fuzz_$target.log" 2>&1
}

status=0
running=0
pids=()
names=()
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$target" &
  pids+=($!)
  names+=("$target")
  running=$((running + 1))
done
for i in "${!pids[@]}"; do
  target="${names[$i]}"
  log="$build/fuzz_$target.log"
  if wait "${pids[$i]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no crash" >&2
  else
    status=1
    echo "fuzz $target: FAILED (log: $log)" >&2
    tail -n 40 "$log" >&2
  fi
done
exit "$status"
