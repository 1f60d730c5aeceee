#!/usr/bin/env bash
# Checks the rendered assets the game loads: every image at its plain name and as "@2x" at
# exactly twice the pixels, both decodable; both sounds decodable MP3s at 44.1 kHz of the
# right length; the folder within its size budget. Needs identify (imagemagick) and soxi (sox,
# libsox-fmt-mp3); prints "N passed, N failed" and exits 1 on any failure.
#
# usage: tools/assets/check.sh [ASSETS_DIR]
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="${1:-$here/../../assets}"
passed=0
failed=0

ok() { passed=$((passed + 1)); }
bad() {
  echo "kestrand: assets: $*" >&2
  failed=$((failed + 1))
}

# size FILE: "WxH" of a decodable image, empty when it does not decode.
size() { identify -format '%wx%h' "$1" 2>/dev/null; }

images=(startPage.png title.png start.png start-plain.png email.png text.png review-button.png
  review-button-plain.png next1-plain.png env1.jpg
  sorvel1.jpg sorvel2.jpg sorvel3.jpg sorvel4.jpg sorvel5.jpg template.png skips.png
  removes.png hints.png next1.png check.png cross.png muted.png)

for name in "${images[@]}"; do
  plain="$dir/$name"
  double="$dir/${name%.*}@2x.${name##*.}"
  p="$(size "$plain")"
  d="$(size "$double")"
  if [[ -z $p ]]; then
    bad "$name is missing or does not decode"
    continue
  fi
  if [[ -z $d ]]; then
    bad "$(basename "$double") is missing or does not decode"
    continue
  fi
  pw="${p%x*}" ph="${p#*x}" dw="${d%x*}" dh="${d#*x}"
  if ((dw == 2 * pw && dh == 2 * ph)); then ok; else bad "$name is $p but its @2x is $d"; fi
done

# sound NAME MIN MAX: a 44.1 kHz MP3 lasting MIN..MAX seconds as sox decodes it.
sound() {
  local f="$dir/$1" rate len
  rate="$(soxi -r "$f" 2>/dev/null)" || {
    bad "$1 is missing or does not decode"
    return
  }
  len="$(soxi -D "$f")"
  [[ "$(soxi -t "$f")" == mp3 ]] || {
    bad "$1 is not an MP3"
    return
  }
  [[ $rate == 44100 ]] || {
    bad "$1 is at $rate Hz"
    return
  }
  if awk -v l="$len" -v lo="$2" -v hi="$3" 'BEGIN { exit !(l >= lo && l <= hi) }'; then
    ok
  else
    bad "$1 lasts $len s, outside $2..$3 s"
  fi
}
# sox keeps the encoder's delay and padding, so a 40 ms click decodes to about 80 ms here.
sound click.mp3 0.01 0.1
sound cheers.mp3 3.8 4.3

total="$(du -cb "$dir"/*.png "$dir"/*.jpg "$dir"/*.mp3 2>/dev/null | tail -1 | cut -f1)"
if ((total < 10 * 1024 * 1024)); then ok; else bad "assets/ holds $total bytes, over 10 MB"; fi

echo "assets: $passed passed, $failed failed"
((failed == 0))
