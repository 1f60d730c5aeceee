#!/usr/bin/env python3
"""Assembles the web site from the compiled game (kestrand.js, .wasm, .data), the page's own
packages (package_split.py's: the title's pictures, the later files) and the minified scripts
(bundle.mjs): copies the program, page, manifest and icons, writes the biography page, then
writes site.json (the version and file list) and sw.js, the service worker that caches exactly
those files under a cache named after their contents. The page is given its scripts, and told
the data package's size and what each of its own packages holds (so that it can decode the
title's pictures while the program is still loading)."""
import argparse
import hashlib
import json
import pathlib
import re
import shutil
import sys

import biography

PAGE = ["index.html", "manifest.webmanifest"]
ICONS = ["icon-192.png", "icon-512.png"]
# For installing only (the manifest's): served, never cached for offline play.
EXTRAS = {"icon-maskable-512.png": "icons", "screenshot-title.webp": "web/screenshots/title.webp",
          "screenshot-question.webp": "web/screenshots/ques1.webp"}
GAME = ["kestrand.js", "kestrand.wasm", "kestrand.data"]
# The page's own packages (package_split.py's): the title's pictures for a coarse and for a fine
# screen, fetched beside the program (the one the screen draws; the other last), and what the
# title does not need, fetched while it shows.
PACKS = {"plain": ("title", "kestrand-title.data"), "high": ("title@2x", "kestrand-title@2x.data"),
         "later": ("later", "kestrand-later.data")}
SCRIPTS = ["kestrand.js", "page.js", "picture-worker.js"]  # bundle.mjs's, minified
BIOGRAPHY = {"biography.html": "data/CANON.md"}  # the page a fan reads to answer every question
BIOGRAPHY_LINK = biography.N_("Kestrand: a biography")  # the loading page's link to it


def read_catalogue(path: pathlib.Path) -> dict:
    """{source: translation} of a .po file's translated entries."""
    entries, current, field = {}, {}, None
    unquote = lambda s: json.loads(s)
    for line in path.read_text(encoding="utf-8").splitlines() + [""]:
        key = re.match(r'^(msgctxt|msgid|msgstr)\s+(".*")$', line)
        if key:
            if key.group(1) in ("msgctxt", "msgid") and "msgstr" in current:
                entries[current.get("msgid", "")] = current["msgstr"]
                current = {}
            field = key.group(1)
            current[field] = unquote(key.group(2))
        elif line.startswith('"') and field:
            current[field] += unquote(line)
        elif not line.strip() and "msgstr" in current:
            entries[current.get("msgid", "")] = current["msgstr"]
            current, field = {}, None
    return {k: v for k, v in entries.items() if k and v}


def package_info(script: str) -> dict:
    """The package's size, from the package list kestrand.js carries, and where the program keeps
    the counters."""
    found = re.search(r'loadPackage\((\{"files":.*?\})\)', script)
    if not found:
        raise ValueError("kestrand.js holds no package list")
    listing = json.loads(found.group(1))
    # Where the program's file system keeps the counters (IDBFS), so the page can open it early.
    root = re.search(r'storageRoot\s*=\s*"([^"]+)"', script)
    idbfs = re.search(r'DB_VERSION:(\d+),DB_STORE_NAME:"([^"]+)"', script)
    storage = None
    if root and idbfs:
        storage = {"name": root.group(1), "version": int(idbfs.group(1)), "store": idbfs.group(2)}
    return {"size": listing["remote_package_size"], "storage": storage}


def copy_languages(source: pathlib.Path, site: pathlib.Path) -> dict:
    """Each language of po/LINGUAS as lang/<code>-<hash>.po and its bank as
    lang/<code>-<hash>.json (named by their contents, so a browser never keeps a stale one), and
    its biography page as biography.<code>.html; {code: {"catalogue", "bank", "biography",
    "biographyLink"}} for the page, which downloads the player's language alone."""
    languages = {}
    shutil.rmtree(site / "lang", ignore_errors=True)
    (site / "lang").mkdir(parents=True)
    for line in (source / "po" / "LINGUAS").read_text(encoding="utf-8").splitlines():
        code = line.strip()
        if not code or code.startswith("#"):
            continue
        entry = {}
        for key, origin, ext in (("catalogue", source / "po" / f"{code}.po", "po"),
                                 ("bank", source / "data" / code / "questions.json", "json")):
            if not origin.is_file():
                entry[key] = None
                continue
            body = origin.read_bytes()
            name = f"lang/{code}-{hashlib.sha256(body).hexdigest()[:12]}.{ext}"
            (site / name).write_bytes(body)
            entry[key] = name
        words = read_catalogue(source / "po" / f"{code}.po")
        entry["biographyLink"] = words.get(BIOGRAPHY_LINK, BIOGRAPHY_LINK)
        entry["page"] = {text: words[text] for text in page_texts(source) if text in words}
        entry["biography"] = None
        story = source / "data" / code / "biography.md"
        if story.is_file():
            entry["biography"] = f"biography.{code}.html"
            (site / entry["biography"]).write_text(
                biography.page(story.read_text(encoding="utf-8"), code, words), encoding="utf-8")
        languages[code] = entry
    return languages


def page_texts(source: pathlib.Path) -> list[str]:
    """The page's own texts, as its scripts mark them with N_("...")."""
    texts = []
    for script in sorted((source / "web" / "js").glob("*.js")):
        for found in re.findall(r'N_\("((?:[^"\\]|\\.)*)"\)', script.read_text(encoding="utf-8")):
            texts.append(json.loads(f'"{found}"'))
    return texts


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--site", required=True, type=pathlib.Path)
    parser.add_argument("--program", required=True, type=pathlib.Path, help="where the game was linked")
    parser.add_argument("--scripts", required=True, type=pathlib.Path, help="bundle.mjs's output")
    parser.add_argument("--icons", required=True, type=pathlib.Path, help="web_icons.mjs's output")
    parser.add_argument("--later", required=True, type=pathlib.Path,
                        help="package_split.py's later.data and later.json")
    args = parser.parse_args()
    source, site, program, scripts = args.source, args.site, args.program, args.scripts

    needed = [program / name for name in GAME] + [scripts / name for name in SCRIPTS]
    packs = [args.later / f"{stem}.{ext}" for stem, _ in PACKS.values() for ext in ("data", "json")]
    for path in needed + packs:
        if not path.is_file():
            print(f"kestrand: make_site: {path} is missing (build the game first)", file=sys.stderr)
            return 1
    try:
        package = package_info((program / "kestrand.js").read_text())
    except (ValueError, KeyError, json.JSONDecodeError) as e:
        print(f"kestrand: make_site: {e}", file=sys.stderr)
        return 1
    site.mkdir(parents=True, exist_ok=True)
    package["languages"] = copy_languages(source, site)
    for key, (stem, name) in PACKS.items():
        listing = json.loads((args.later / f"{stem}.json").read_text())
        package[key] = {"file": name, "size": listing["size"], "files": listing["files"]}
        shutil.copyfile(args.later / f"{stem}.data", site / name)
    for name in GAME:
        shutil.copyfile(scripts / name if name in SCRIPTS else program / name, site / name)
    for name in PAGE:
        shutil.copyfile(source / "web" / name, site / name)
    page = (site / "index.html").read_text()
    # Inside a <script>: "</" must not end it early.
    fills = {
        "@PACKAGE@": json.dumps(package).replace("</", "<\\/"),
        "@WORKER@": (scripts / "picture-worker.js").read_text().strip(),
        "@SCRIPT@": (scripts / "page.js").read_text().strip(),
    }
    for mark, text in fills.items():
        if mark not in page:
            print(f"kestrand: make_site: index.html has no {mark} to fill in", file=sys.stderr)
            return 1
        if "</script" in text.lower():
            print(f"kestrand: make_site: what fills {mark} would end its <script>", file=sys.stderr)
            return 1
        page = page.replace(mark, text)
    (site / "index.html").write_text(page)
    for name in ICONS:
        shutil.copyfile(args.icons / name, site / name)
    for name, origin in EXTRAS.items():
        shutil.copyfile(args.icons / name if origin == "icons" else source / origin, site / name)
    for name, origin in BIOGRAPHY.items():
        (site / name).write_text(biography.page((source / origin).read_text(encoding="utf-8")),
                                 encoding="utf-8")

    files = PAGE + list(BIOGRAPHY) + list(ICONS) + GAME + [name for _, name in PACKS.values()]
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
