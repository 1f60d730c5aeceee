#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to the game (e.g. --window 540x960).
# Builds the game alone (no tests, no tools); the package manager runs only when something the
# build or the game needs is not found.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev nlohmann-json3-dev
  fonts-comic-neue fonts-humor-sans fonts-liberation2
)

# has_face FAMILY: fontconfig gives that family itself, not a stand-in.
has_face() {
  command -v fc-match >/dev/null && [[ "$(fc-match -f '%{family}' "$1")" == *"$1"* ]]
}

found() {
  command -v c++ >/dev/null && command -v cmake >/dev/null && command -v pkg-config >/dev/null &&
    pkg-config --exists sdl2 SDL2_image SDL2_ttf SDL2_mixer fontconfig nlohmann_json &&
    has_face "Comic Neue" && has_face "Humor Sans" && has_face "Liberation Sans"
}

if ! found; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${packages[*]}" >&2
  $sudo apt-get update -q >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${packages[@]}" >&2
fi

# Build output goes to stderr: standard output is the game's own console.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >&2
cmake --build build -j"$(nproc)" --target kestrand >&2
exec build/kestrand "$@"
