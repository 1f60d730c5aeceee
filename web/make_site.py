#!/usr/bin/env python3
"""Completes the web site beside the compiled game (kestrand.js, .wasm, .data): copies the page,
manifest and icons, then writes site.json (the version and file list) and sw.js, the service
worker that caches exactly those files under a cache named after their contents."""
import argparse
import hashlib
import json
import pathlib
import shutil
import sys

PAGE = ["index.html", "manifest.webmanifest"]
ICONS = {"icon-192.png": "packaging/icons/icon-192.png", "icon-512.png": "packaging/icons/icon-512.png"}
GAME = ["kestrand.js", "kestrand.wasm", "kestrand.data"]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--site", required=True, type=pathlib.Path)
    args = parser.parse_args()
    source, site = args.source, args.site

    for name in GAME:
        if not (site / name).is_file():
            print(f"kestrand: make_site: {site / name} is missing (build the game first)", file=sys.stderr)
            return 1
    for name in PAGE:
        shutil.copyfile(source / "web" / name, site / name)
    for name, origin in ICONS.items():
        shutil.copyfile(source / origin, site / name)

    files = PAGE + list(ICONS) + GAME
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    version = digest.hexdigest()[:16]

    (site / "site.json").write_text(json.dumps({"version": version, "files": files}, indent=2) + "\n")
    worker = (source / "web" / "sw.js").read_text()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
