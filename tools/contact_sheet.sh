#!/usr/bin/env bash
# A contact sheet of the whole game: every screen and state, drawn by the game itself (headless,
# --drive with "screenshot FILE"), at three window sizes side by side, so a reviewer sees it all
# at a glance.
#
# usage: tools/contact_sheet.sh [--readme] [--lang=CODE] [BINARY] [OUT_DIR]
#   --readme  also refresh the README's four screenshots in docs/images (540x960)
#   --lang=CODE  the game in that language (at the phone sizes 800x1200, 1080x1920, 1440x2560)
#   BINARY    the built game (default build/kestrand, then build-dev/kestrand)
#   OUT_DIR   where the shots and sheet.png go (default /tmp/kestrand-contact-sheet)
# Needs ImageMagick's montage (Debian: imagemagick) and, for --readme, pngquant.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
readme=false
if [[ ${1:-} == --readme ]]; then
  readme=true
  shift
fi
language=()
if [[ ${1:-} == --lang=* ]]; then
  language=("$1")
  shift
fi
binary="${1:-}"
if [[ -z $binary ]]; then
  for candidate in "$root/build/kestrand" "$root/build-dev/kestrand"; do
    [[ -x $candidate ]] && binary="$candidate" && break
  done
fi
[[ -n $binary && -x $binary ]] || { echo "kestrand: contact sheet: no game binary; build it first or name it" >&2; exit 1; }
out="${2:-/tmp/kestrand-contact-sheet}"
command -v montage >/dev/null || { echo "kestrand: contact sheet: montage is missing (Debian: imagemagick)" >&2; exit 1; }
mkdir -p "$out"

# The shortest portrait screen, a 16:9 phone and a 20:9 one; the landscape window is on its own
# sheet, as its shots are wide.
sizes=(800x1200 1080x1920 720x1600)
landscape=1920x1080
if [[ ${#language[@]} -gt 0 ]]; then
  sizes=(800x1200 1080x1920 1440x2560)
  landscape=""
fi

# Answer slots of question 1 and 50, read from the bank so the script follows it.
slots() {
  python3 - "$root/data/questions.json" "$1" <<'EOF'
import json, sys
entry = json.load(open(sys.argv[1], encoding="utf-8"))["questions"][int(sys.argv[2]) - 1]
wrong = next(s for s in (1, 2, 3, 4) if s not in (entry["correctAnswer"], entry["removedAnswer"]))
print(entry["correctAnswer"], wrong)
EOF
}
read -r right1 wrong1 < <(slots 1)
read -r right50 _ < <(slots 50)

states=(title question right-held wrong-held lost hint cheer quip reload prompt spent
  final-score final-asked review)
script() {
  local dir="$1"
  cat <<EOF
screenshot $dir/title.png
goto ques1
screenshot $dir/question.png
down answer$right1
screenshot $dir/right-held.png
goto next
goto ques1
down answer$wrong1
screenshot $dir/wrong-held.png
up answer$wrong1
screenshot $dir/lost.png
tap hint
screenshot $dir/hint.png
goto next
goto ques1
tap answer$right1
wait 1100
screenshot $dir/cheer.png
goto ques1
tap answer$wrong1
tap skip
wait 1100
screenshot $dir/quip.png
goto sceneRestart
screenshot $dir/reload.png
EOF
  for n in $(seq 1 10); do printf 'goto ques%s\ntap remove\n' "$n"; done
  cat <<EOF
goto ques11
tap remove
screenshot $dir/prompt.png
tap cancel
screenshot $dir/spent.png
goto ques50
tap answer$right50
wait 1100
tap nextButton
screenshot $dir/final-score.png
wait 4100
screenshot $dir/final-asked.png
tap no
screenshot $dir/review.png
EOF
}

shoot() {
  local size="$1" dir="$out/$1"
  mkdir -p "$dir"
  script "$dir" > "$dir/script.txt"
  "$binary" --headless --window "$size" --seed 7 --time-scale 0 --data-dir "$dir/data" "${language[@]}" \
    --drive "$dir/script.txt" >/dev/null 2>"$dir/stderr.txt" ||
    { cat "$dir/stderr.txt" >&2; echo "kestrand: contact sheet: the run at $size failed" >&2; exit 1; }
}

for size in "${sizes[@]}" ${landscape:+"$landscape"}; do shoot "$size"; done

if $readme; then
  # A question with its hint shown and the right answer held down, a cheer, the final score.
  dir="$out/readme"
  mkdir -p "$dir"
  cat > "$dir/script.txt" <<EOF
screenshot $dir/title.png
goto ques1
tap hint
down answer$right1
screenshot $dir/question.png
up answer$right1
wait 1100
screenshot $dir/results.png
goto ques50
tap answer$right50
wait 1100
tap nextButton
wait 4100
screenshot $dir/final-score.png
EOF
  "$binary" --headless --window 540x960 --seed 7 --time-scale 0 --data-dir "$dir/data" \
    --drive "$dir/script.txt" >/dev/null 2>"$dir/stderr.txt" ||
    { cat "$dir/stderr.txt" >&2; echo "kestrand: contact sheet: the README run failed" >&2; exit 1; }
  for shot in title question results final-score; do
    pngquant --speed 1 --strip --quality 70-95 --force --output "$root/docs/images/$shot.png" \
      -- "$dir/$shot.png"
  done
  echo "kestrand: contact sheet: docs/images refreshed" >&2
fi

# One row per state, one column per size, each shot scaled to the same height.
tiles=()
for state in "${states[@]}"; do
  for size in "${sizes[@]}"; do tiles+=("$out/$size/$state.png"); done
done
montage "${tiles[@]}" -tile "${#sizes[@]}x" -geometry x600+8+8 -background '#222' \
  "$out/sheet.png"
if [[ -z $landscape ]]; then
  echo "kestrand: contact sheet: $out/sheet.png" >&2
  exit 0
fi
wide=()
for state in "${states[@]}"; do wide+=("$out/$landscape/$state.png"); done
montage "${wide[@]}" -tile 3x -geometry x400+8+8 -background '#222' "$out/sheet-landscape.png"
echo "kestrand: contact sheet: $out/sheet.png and $out/sheet-landscape.png" >&2
