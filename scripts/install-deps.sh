#!/usr/bin/env bash
# Installs what building, playing and testing the game and rendering its art needs (Debian
# packages).
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev nlohmann-json3-dev libgtest-dev libspeechd-dev
  fonts-comic-neue fonts-humor-sans fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth sox libsox-fmt-mp3
  librsvg2-bin imagemagick pngquant lame fonts-leckerli-one
  emscripten dpkg-dev chromium
  desktop-file-utils appstream lintian gettext debhelper
  clang clang-tidy libclang-rt-14-dev
)
# The browser tests' packages come through npm: Debian's, where the machine has none of its own.
command -v npm >/dev/null || packages+=(npm)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -q >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# The browser build compiles Debian's own library sources, so apt-get source needs a
# deb-src entry: made from the machine's own deb entry for the same suite.
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
lists=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && lists+=("$f")
done
# Prints a deb-src entry for the suite when none exists yet (one-line and deb822 lists).
src_entry() {
  awk -v suite="$1" '
    function flush() {
      if (types ~ /(^| )deb-src( |$)/ && (" " suites " ") ~ (" " suite " ")) have = 1
      if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && stanza == "") {
        stanza = "Types: deb-src\nURIs: " uris "\nSuites: " suite "\nComponents: " comps
        if (keys != "") stanza = stanza "\nSigned-By: " keys
      }
      types = suites = uris = comps = keys = ""
    }
    FNR == 1 { flush() }
    /^[[:space:]]*$/ { flush(); next }
    /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
    /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
    /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
    /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
    /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); keys = $0 }
    /^deb-src[[:space:]]/ { for (i = 2; i <= NF; i++) if ($i == suite) have = 1 }
    /^deb[[:space:]]/ && line == "" {
      for (i = 2; i <= NF; i++) if ($i == suite) { line = $0; sub(/^deb/, "deb-src", line) }
    }
    END {
      flush()
      if (have) exit
      if (line != "") print line; else if (stanza != "") print stanza
    }' "${lists[@]}"
}
entry="$(src_entry "$codename")"
if [ -n "$entry" ]; then
  echo "Adding a deb-src entry for $codename" >&2
  case "$entry" in
    deb-src*) target=/etc/apt/sources.list.d/kestrand-src.list ;;
    *) target=/etc/apt/sources.list.d/kestrand-src.sources ;;
  esac
  printf '%s\n' "$entry" | $sudo tee "$target" >/dev/null
  $sudo apt-get update -q >&2
fi
