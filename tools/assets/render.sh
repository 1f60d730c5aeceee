#!/usr/bin/env bash
# Renders every image and sound of the game from assets/src/ and tools/assets/ into assets/.
# Images: each SVG at its plain size and as "@2x" at twice the pixels.
# Sounds: synthesised by synth_sounds.py, shaped with sox, encoded with lame.
#
# usage: tools/assets/render.sh [NAME...]   (no names: everything)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
src="$root/assets/src"
out="$root/assets"

say() { echo "kestrand: $*" >&2; }
die() {
  say "$*"
  exit 1
}

for tool in rsvg-convert convert identify pngquant sox soxi lame python3 fc-match; do
  command -v "$tool" >/dev/null || die "render: '$tool' is missing (Debian: librsvg2-bin imagemagick pngquant sox libsox-fmt-mp3 lame python3 fontconfig)"
done
# Text in the artwork must come from these installed faces, never from a fallback.
for face in "Comic Neue:bold" "Leckerli One"; do
  got="$(fc-match -f '%{family}' "$face")"
  [[ "$got" == "${face%%:*}"* ]] || die "render: font '$face' not installed (fonts-comic-neue, fonts-leckerli-one); fontconfig offers '$got'"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name  extension  plain width  plain height
images=(
  "startPage png 800 1423"
  "title png 800 1423"
  "start png 400 100"
  "start-plain png 400 100"
  "email png 70 70"
  "text png 70 70"
  "review-button png 420 100"
  "review-button-plain png 420 100"
  "env1 jpg 800 1423"
  "sorvel1 jpg 800 1423"
  "sorvel2 jpg 800 1423"
  "sorvel3 jpg 800 1423"
  "sorvel4 jpg 800 1423"
  "sorvel5 jpg 800 1423"
  "template png 700 100"
  "skips png 100 100"
  "removes png 100 100"
  "hints png 100 100"
  "next1 png 420 130"
  "next1-plain png 420 130"
  "check png 64 64"
  "cross png 64 64"
  "muted png 56 56"
)

# Opaque full-screen PNGs drop their alpha channel: smaller files, faster decoding.
opaque_png=" startPage "

# palette FILE: rewrites a PNG with a 256-colour palette (full alpha kept) when that stays
# faithful; a quarter of the pixel data, so it decodes about twice as fast at launch.
palette() {
  local rc=0
  pngquant --speed 1 --strip --quality 80-100 --force --output "$1.pal" -- "$1" || rc=$?
  case $rc in
    0) mv "$1.pal" "$1" ;;
    99) say "render: $(basename "$1") keeps its true colours" ;;
    *) die "render: pngquant failed on $1" ;;
  esac
}

render_image() {
  local name="$1" ext="$2" w="$3" h="$4" scale suffix pw ph raw dest
  for scale in 1 2; do
    suffix=""
    [[ $scale == 2 ]] && suffix="@2x"
    pw=$((w * scale))
    ph=$((h * scale))
    raw="$work/$name$suffix.png"
    dest="$out/$name$suffix.$ext"
    rsvg-convert -w "$pw" -h "$ph" -f png "$src/$name.svg" -o "$raw"
    if [[ $ext == jpg ]]; then
      convert "$raw" -background white -alpha remove -strip -sampling-factor 4:2:0 \
        -quality 85 -interlace none "$dest"
    else
      local type=()
      [[ $opaque_png == *" $name "* ]] && type=(-background white -alpha remove -alpha off)
      convert "$raw" "${type[@]}" -strip -define png:compression-level=9 \
        -define png:compression-filter=5 -define png:exclude-chunk=date,time "$dest"
      palette "$dest"
    fi
    [[ "$(identify -format '%wx%h' "$dest")" == "${pw}x${ph}" ]] || die "render: $dest has the wrong size"
    say "render: $name$suffix.$ext ${pw}x${ph} $(stat -c %s "$dest") bytes"
  done
}

# sox reports some failures of an effect only on stderr and then stops the stream early
# with exit status 0: treat any "FAIL" as fatal.
run_sox() {
  local log="$work/sox.log"
  if ! sox "$@" 2>"$log" || grep -q FAIL "$log"; then
    sed 's/^/kestrand: render: /' "$log" >&2
    die "render: sox $*"
  fi
}

# check_length FILE MIN MAX: the decoded length in seconds lies in [MIN, MAX].
check_length() {
  local len
  len="$(soxi -D "$1")"
  awk -v l="$len" -v lo="$2" -v hi="$3" 'BEGIN { exit !(l >= lo && l <= hi) }' ||
    die "render: $1 lasts $len s, outside $2..$3 s"
}

render_click() {
  python3 "$here/synth_sounds.py" click "$work/click.wav"
  # A touch of air after the tick so the encoder's last frame holds no cut-off.
  run_sox -R "$work/click.wav" "$work/click-shaped.wav" highpass 300 gain -n -1 pad 0 0.01
  lame --quiet --noreplaygain -m m -b 96 "$work/click-shaped.wav" "$out/click.mp3"
  check_length "$out/click.mp3" 0.01 0.1
  say "render: click.mp3 $(soxi -D "$out/click.mp3") s"
}

render_cheers() {
  python3 "$here/synth_sounds.py" cheers "$work/cheers.wav"
  # Claps tamed above 8 kHz, presence for the voices, peaks squeezed 2:1 so the crowd is
  # loud at a low channel volume, a hall around it, then a level just under full scale.
  # 96 kbps at the full rate: every band up to 11 kHz within half a dB of 128 kbps.
  run_sox -R "$work/cheers.wav" "$work/cheers-shaped.wav" highpass 100 lowpass 8000 \
    equalizer 2500 1q +2 compand 0.005,0.12 -90,-90,-30,-30,0,-15 0 -90 \
    reverb 30 50 70 100 0 0 trim 0 4.0 fade t 0.02 4.0 0.8 gain -n -1.5
  lame --quiet --noreplaygain -m j -b 96 --resample 44.1 "$work/cheers-shaped.wav" "$out/cheers.mp3"
  check_length "$out/cheers.mp3" 3.8 4.3
  say "render: cheers.mp3 $(soxi -D "$out/cheers.mp3") s"
}

wanted() {
  [[ $# -eq 0 ]] && return 0
  local n
  for n in "${selection[@]}"; do [[ $n == "$1" ]] && return 0; done
  return 1
}

selection=("$@")
for entry in "${images[@]}"; do
  read -r name ext w h <<<"$entry"
  if [[ ${#selection[@]} -eq 0 ]] || wanted "$name"; then render_image "$name" "$ext" "$w" "$h"; fi
done
if [[ ${#selection[@]} -eq 0 ]] || wanted click; then render_click; fi
if [[ ${#selection[@]} -eq 0 ]] || wanted cheers; then render_cheers; fi
say "render: assets/ holds $(du -cb "$out"/*.png "$out"/*.jpg "$out"/*.mp3 | tail -1 | cut -f1) bytes"
