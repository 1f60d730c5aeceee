#!/usr/bin/env bash
# Builds the Debian source and binary packages from a clean copy of the tree (offline, as
# `dpkg-buildpackage -us -uc -b` on a fresh machine would), then checks them: lintian --pedantic
# finds nothing in either, and the .deb holds what the game needs and plays from where it unpacks.
# Usage: scripts/deb-test.sh [OUT_DIR]   (the packages are left in OUT_DIR when given)
set -euo pipefail
cd "$(dirname "$0")/.."
here="$PWD"
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrand-deb.XXXXXX")"
trap 'rm -rf "$work"' EXIT
version="$(dpkg-parsechangelog -S Version)"
tree="$work/kestrand-$version"
mkdir "$tree"

# The files the repository holds (and new ones not ignored), nothing a build left behind.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  xargs -0 cp --parents -t "$tree"

# The source package first, from the clean tree; then the binary one built in that tree.
echo "== dpkg-source -b" >&2
(cd "$work" && dpkg-source -b "kestrand-$version" >/dev/null)
echo "== dpkg-buildpackage -us -uc -b" >&2
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1 || { tail -60 "$work/build.log" >&2; exit 1; }

deb="$(ls "$work"/kestrand_"$version"_*.deb)"
echo "== lintian --pedantic" >&2
lintian --pedantic --fail-on error,warning,pedantic --tag-display-limit 0 \
  "$work/kestrand_$version.dsc" "$deb"

echo "== the package's contents" >&2
python3 tests/package/test_debian_package.py "$deb" "$here"

if [ $# -ge 1 ]; then
  mkdir -p "$1"
  cp "$deb" "$work/kestrand_$version.dsc" "$work/kestrand_$version.tar.xz" "$1"/
fi
echo "deb-test: the source and binary packages build and pass lintian --pedantic" >&2
