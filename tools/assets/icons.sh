#!/usr/bin/env bash
# Renders the app icon from assets/src/icon.svg into packaging/icons/: a PNG per size for
# desktops, menus and the browser's manifest, and the scalable SVG itself.
#
# usage: tools/assets/icons.sh
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
src="$root/assets/src/icon.svg"
out="$root/packaging/icons"
sizes=(16 24 32 48 64 128 192 256 512)

say() { echo "kestrand: $*" >&2; }
die() {
  say "$*"
  exit 1
}

for tool in rsvg-convert pngquant od; do
  command -v "$tool" >/dev/null || die "icons: '$tool' is missing (Debian: librsvg2-bin pngquant coreutils)"
done

# png_size FILE: "WxH" from the PNG header (big-endian width and height at bytes 16..23).
png_size() {
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  echo "${w}x${h}"
}

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for n in "${sizes[@]}"; do
  dest="$out/icon-$n.png"
  rsvg-convert -w "$n" -h "$n" -f png "$src" -o "$work/icon-$n.png"
  # A palette keeps the big sizes small; the smallest keep true colours where it would show.
  rc=0
  pngquant --speed 1 --strip --quality 85-100 --force --output "$dest" -- "$work/icon-$n.png" || rc=$?
  case $rc in
    0) ;;
    99) cp "$work/icon-$n.png" "$dest" ;;
    *) die "icons: pngquant failed on icon-$n.png" ;;
  esac
  [[ "$(png_size "$dest")" == "${n}x${n}" ]] || die "icons: $dest has the wrong size"
  say "icons: icon-$n.png $(stat -c %s "$dest") bytes"
done
cp "$src" "$out/icon.svg"
say "icons: icon.svg $(stat -c %s "$out/icon.svg") bytes"
