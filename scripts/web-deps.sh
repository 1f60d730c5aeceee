#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf on FreeType,
# SDL2_mixer) from Debian's own source packages with emscripten, once, into a cache folder
# keyed by their versions and this recipe. Prints the install prefix on standard output.
# Does nothing but print it when that cache is complete. Safe to run twice at once: a run takes
# the cache key's lock (a second one waits, then finds the work done), builds in a folder of its
# own and moves the finished prefix into place, so a prefix that exists is complete.
#   KESTRAND_WEB_CACHE  cache root (default: ${XDG_CACHE_HOME:-$HOME/.cache}/kestrand-web)
set -euo pipefail

# source package, upstream version it must have, build folder name
libs=(
  "libsdl2 2.26.5"
  "freetype 2.12.1"
  "libsdl2-image 2.6.3"
  "libsdl2-ttf 2.20.1"
  "libsdl2-mixer 2.6.2"
)

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

recipe_hash="$( (cat "$0"; emcc --version 2>/dev/null | head -1) | sha256sum | cut -c1-10)"
key="sdl2-2.26.5_ft-2.12.1_img-2.6.3_ttf-2.20.1_mix-2.6.2_${recipe_hash}"
root="${KESTRAND_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrand-web}"
prefix="$root/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

for tool in emcmake emcc apt-get dpkg-source cmake; do
  command -v "$tool" >/dev/null || {
    echo "kestrand: web-deps: $tool is missing (run scripts/install-deps.sh)" >&2
    exit 1
  }
done
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

mkdir -p "$root"
exec 9>"$root/.lock-$key"
if ! flock -n 9; then
  echo "== web-deps: another run is building $key; waiting for it" >&2
  flock 9
fi
if [ -f "$prefix/.complete" ]; then # built meanwhile by the run waited for
  echo "$prefix"
  exit 0
fi
# NOTE: everything is built under a folder of this run's own and moved into place whole, so a
# run cut short leaves no half prefix, and what another run built is never deleted.
private="$(mktemp -d "$root/.build-$key.XXXXXX")"
trap 'rm -rf "$private"' EXIT
work="$private/work"
build_prefix="$private/prefix"
mkdir -p "$work" "$build_prefix"
start=$SECONDS

fetch() { # package version -> prints the unpacked source folder
  local pkg="$1" version="$2" dir
  mkdir -p "$work/$pkg"
  (cd "$work/$pkg" && apt-get source -q "$pkg" </dev/null >&2) || {
    echo "kestrand: web-deps: apt-get source $pkg failed (is there a deb-src entry? run scripts/install-deps.sh)" >&2
    exit 1
  }
  dir="$(find "$work/$pkg" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | head -1)"
  case "$(basename "$dir")" in
    "$pkg-$version"*) echo "$dir" ;;
    *)
      echo "kestrand: web-deps: expected $pkg $version, got $(basename "$dir")" >&2
      exit 1
      ;;
  esac
}

build() { # source folder, then cmake options
  local src="$1"
  shift
  echo "== web-deps: $(basename "$src")" >&2
  emcmake cmake -S "$src" -B "$src/build-web" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$build_prefix" -DCMAKE_PREFIX_PATH="$build_prefix" \
    -DCMAKE_FIND_ROOT_PATH="$build_prefix" "$@" >&2
  cmake --build "$src/build-web" -j"$jobs" >&2
  cmake --install "$src/build-web" >&2
}

for entry in "${libs[@]}"; do
  read -r pkg version <<<"$entry"
  src="$(fetch "$pkg" "$version")"
  case "$pkg" in
    libsdl2)
      # The page draws with WebGL or not at all: no software renderer, no YUV or RLE surfaces, no
      # generated blitters for tinted or scaled surface blits (the program's blits are plain
      # copies, which SDL's own copy blitters do), and none of the drivers only asked for by name
      # (the program never names them here).
      build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
        -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF \
        "-DCMAKE_C_FLAGS=-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_AUTO=0"
      ;;
    freetype)
      # Only the font formats the game ships (TrueType and CFF outlines), with their hinters and
      # the anti-aliasing rasteriser (SDL_ttf's blended text, all the game draws): the other
      # drivers would be linked in for nothing.
      cat >"$src/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
      # Nor what none of those fonts has: variations, colour layers, embedded bitmaps, BDF
      # properties, Mac resource forks (tried only when no driver opens a file).
      sed -i -e 's|^#define \(TT_CONFIG_OPTION_GX_VAR_SUPPORT\)|/* #undef \1 */|' \
        -e 's|^#define \(TT_CONFIG_OPTION_COLOR_LAYERS\)|/* #undef \1 */|' \
        -e 's|^#define \(TT_CONFIG_OPTION_EMBEDDED_BITMAPS\)|/* #undef \1 */|' \
        -e 's|^#define \(TT_CONFIG_OPTION_BDF\)|/* #undef \1 */|' \
        -e 's|^#define \(FT_CONFIG_OPTION_MAC_FONTS\)|/* #undef \1 */|' \
        "$src/include/freetype/config/ftoption.h"
      build "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
      ;;
    libsdl2-image)
      build "$src" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
      ;;
    libsdl2-ttf)
      build "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
      ;;
    libsdl2-mixer)
      build "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF
      ;;
  esac
done

touch "$build_prefix/.complete"
# Under the lock: what lies at the prefix now is an incomplete one of an older recipe's run.
rm -rf "$prefix"
mv "$build_prefix" "$prefix"
# Folders of runs killed before their trap could run: none holds the lock, so none is in use.
find "$root" -mindepth 1 -maxdepth 1 -name ".build-$key.*" ! -path "$private" -exec rm -rf {} +
echo "== web-deps: built in $((SECONDS - start)) s into $prefix" >&2
echo "$prefix"
