#!/usr/bin/env bash
# The game ended by a signal at a random moment of a run that saves all the time (a skip and a
# removal on each of ten questions), RUNS times for each of SIGHUP, SIGTERM and SIGINT: every run
# must take the quit path (exit status 0), leave no temporary file and every box whole.
#   tools/soak/quit_signals.sh BUILD_DIR [RUNS [JOBS]]   (default: 200 runs a signal, 4 jobs)
# KESTRAND_SIGNALS="HUP" (names without SIG) chooses others; KILL shows what a fault looks like.
set -euo pipefail
build="${1:?usage: quit_signals.sh BUILD_DIR [RUNS [JOBS]]}"
runs="${2:-200}"
jobs="${3:-4}"
game="$(cd "$build" && pwd)/kestrand"
work="$(mktemp -d)"
script="$work/script.txt"
{
  echo "tap start"
  for n in $(seq 1 10); do
    printf '%s\n' "expect-screen ques$n" "down remove" "down skip" "expect-screen next" \
      "wait 1100" "tap nextButton"
  done
  echo "wait 600000"
} >"$script"

# One run: start, wait for the first console line, sleep 0 to 1.4 s, send the signal.
one() {
  local sig="$1" n="$2" dir="$work/$1-$2"
  mkdir -p "$dir"
  coproc GAME { SDL_AUDIODRIVER=dummy exec "$game" --headless --data-dir "$dir/data" \
    --drive "$script" --time-scale 10 2>"$dir/stderr"; }
  local pid=$GAME_PID line
  read -r line <&"${GAME[0]}"
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.3f", rand() * 1.4 }')"
  kill -s "$sig" "$pid"
  cat <&"${GAME[0]}" >/dev/null
  local status=0
  wait "$pid" || status=$?
  local fault=""
  [ "$status" -eq 0 ] || fault="exit $status"
  compgen -G "$dir/data/*.tmp" >/dev/null && fault="$fault leftover .tmp"
  for box in "$dir"/data/*.json; do
    grep -qxE '\{"[a-z]+":[0-9]+\}|\{"fullscreen":[01],"mute":[01]\}' "$box" || fault="$fault bad $box"
  done
  if [ -n "$fault" ]; then echo "$sig run $n: $fault" >>"$work/faults"; fi
  rm -rf "$dir"
}
export -f one
export game script work

start=$(date +%s)
for sig in ${KESTRAND_SIGNALS:-HUP TERM INT}; do
  seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c "one $sig {}"
done
faults=0
[ -f "$work/faults" ] && faults=$(wc -l <"$work/faults") && cat "$work/faults" >&2
echo "quit signals: $runs runs each of ${KESTRAND_SIGNALS:-HUP TERM INT}; $faults faults;" \
  "$(($(date +%s) - start)) s" >&2
rm -rf "$work"
[ "$faults" -eq 0 ]
