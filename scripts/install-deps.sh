#!/usr/bin/env bash
# Installs what building, playing and testing the game needs (Debian packages).
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev nlohmann-json3-dev libgtest-dev
  fonts-comic-neue fonts-humor-sans fonts-liberation2
  xvfb xauth sox libsox-fmt-mp3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -q >&2
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
