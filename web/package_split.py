#!/usr/bin/env python3
"""Splits the web build's package: what the title screen and its first frame need goes into a
folder the program is linked with, its first package (the words' fonts, the tap's sound, the
mute mark), and into title.data and title@2x.data, the title's pictures for a coarse and for a
fine screen (the page fetches the one its screen draws beside the program); the rest is
later.data, which the page fetches while the player looks at the title. Each NAME.data is the
files one after another, NAME.json where each lies in it."""
import argparse
import json
import pathlib
import shutil
import sys


def variants(name: str) -> list[str]:
    """The name and the forms the game may draw instead: "@2x" on a fine screen, "-plain" under
    a word in another language than English (the buttons' words)."""
    stem, dot, ext = name.rpartition(".")
    if not dot:
        return [name, name + "@2x"]
    forms = [stem, stem + "-plain"]
    return [f"{form}{suffix}.{ext}" for form in forms for suffix in ("", "@2x")]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--from", dest="source", required=True, type=pathlib.Path,
                        help="the whole package: a folder of folders (assets, fonts)")
    parser.add_argument("--first", required=True, type=pathlib.Path, help="where the first goes")
    parser.add_argument("--later", required=True, type=pathlib.Path,
                        help="where later.data and the title's packages go")
    parser.add_argument("--first-files", required=True,
                        help="comma-separated FOLDER/NAME of the first package")
    parser.add_argument("--title-files", required=True,
                        help="comma-separated FOLDER/NAME of the title's pictures")
    parser.add_argument("--later-order", default="",
                        help="comma-separated FOLDER/NAME to come first in the later package")
    parser.add_argument("--folders", default="assets,fonts")
    args = parser.parse_args()

    folders = [f for f in args.folders.split(",") if f]
    every = sorted(f"{folder}/{p.name}" for folder in folders
                   for p in (args.source / folder).iterdir() if p.is_file())
    first, title = set(), set()
    for entries, into in ((args.first_files, first), (args.title_files, title)):
        for entry in (e for e in entries.split(",") if e):
            folder, _, name = entry.partition("/")
            found = [f"{folder}/{form}" for form in variants(name) if f"{folder}/{form}" in every]
            if f"{folder}/{name}" not in found:
                print(f"kestrand: package_split: {entry} is not in {args.source}", file=sys.stderr)
                return 1
            into.update(found)
    title -= first

    shutil.rmtree(args.first, ignore_errors=True)
    for folder in folders:
        (args.first / folder).mkdir(parents=True)
    for entry in sorted(first):
        shutil.copyfile(args.source / entry, args.first / entry)

    # The question screens' files first (each with its other forms), then the fonts, then the
    # rest by name: a file is handed to the program as soon as its last byte is in.
    rank = {}
    for entry in (e for e in args.later_order.split(",") if e):
        folder, _, name = entry.partition("/")
        for form in variants(name):
            rank.setdefault(f"{folder}/{form}", len(rank))
    later = [e for e in every if e not in first and e not in title]
    later.sort(key=lambda e: (rank.get(e, len(rank)), e.partition("/")[0] != "fonts", e))
    args.later.mkdir(parents=True, exist_ok=True)
    write_package(args.source, later, args.later / "later")
    # The largest first: the page decodes each as soon as it is in, the longest to decode first.
    by_size = lambda e: (-(args.source / e).stat().st_size, e)
    write_package(args.source, sorted((e for e in title if "@2x" not in e), key=by_size),
                  args.later / "title")
    write_package(args.source, sorted((e for e in title if "@2x" in e), key=by_size),
                  args.later / "title@2x")
    return 0


def write_package(source: pathlib.Path, entries: list[str], stem: pathlib.Path) -> None:
    """STEM.data, the files one after another, and STEM.json, where each lies in it."""
    listing, offset = [], 0
    with open(stem.with_name(stem.name + ".data"), "wb") as out:
        for entry in entries:
            body = (source / entry).read_bytes()
            out.write(body)
            listing.append({"filename": "/" + entry, "start": offset, "end": offset + len(body)})
            offset += len(body)
    stem.with_name(stem.name + ".json").write_text(
        json.dumps({"size": offset, "files": listing}) + "\n")


if __name__ == "__main__":
    sys.exit(main())
