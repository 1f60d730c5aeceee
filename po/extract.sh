#!/usr/bin/env bash
# Extracts every text a player sees into the catalogues' template, po/kestrand.pot (to OUT when
# given), from the files po/POTFILES lists: the game's texts marked with rt::N_ or passed to tr,
# the web pages' marked with N_, the menu entry's and the metainfo's. Then merge it into the catalogues with
#   for l in $(grep -v '^#' po/LINGUAS); do msgmerge -U --no-fuzzy-matching po/$l.po po/kestrand.pot; done
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-po/kestrand.pot}"
mapfile -t files < <(grep -v '^#' po/POTFILES)
code=() other=()
for f in "${files[@]}"; do
  case "$f" in *.cpp | *.h) code+=("$f") ;; *) other+=("$f") ;; esac
done
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
common=(--from-code=UTF-8 --add-location=file --package-name="Kestrand Trivia" --msgid-bugs-address=games@fernwick.com)
xgettext "${common[@]}" -L C++ --keyword= --keyword=N_ --keyword=tr -o "$tmp" "${code[@]}"
for f in "${other[@]}"; do
  case "$f" in
    *.desktop) xgettext "${common[@]}" -j -L Desktop -o "$tmp" "$f" ;;
    *.js) xgettext "${common[@]}" -j -L JavaScript --keyword= --keyword=N_ -o "$tmp" "$f" ;;
    *.py) xgettext "${common[@]}" -j -L Python --keyword= --keyword=N_ -o "$tmp" "$f" ;;
    *.xml.in) xgettext "${common[@]}" -j --its=/usr/share/gettext/its/metainfo.its -o "$tmp" "$f" ;;
  esac
done
# The date would change the file on every run.
sed -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' "$tmp" > "$out"
