"""The installed game: `cmake --install` lays out every file, the installed binary plays from
anywhere, and the desktop files validate. The Debian package is built and checked by
scripts/deb-test.sh."""
import gzip
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e

APP_ID = "com.fernwick.games.kestrand"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 192, 256, 512)


def build_dir():
    return Path(e2e.BINARY).parent


def png_size(path):
    data = path.read_bytes()
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                          timeout=e2e.HANG_GUARD_SECONDS, **kwargs)


def play_question_one(binary):
    """Runs an installed binary from a folder of its own, headless, through question 1."""
    answer = e2e.bank()[0]["correctAnswer"]
    work = Path(tempfile.mkdtemp(prefix="kestrand-installed-"))
    (work / "script.txt").write_text("\n".join(
        ["tap start", "expect-screen ques1", "screenshot q1.png", f"tap answer{answer}",
         "expect-screen next"]) + "\n")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    return run([str(binary), "--headless", "--data-dir", "data", "--drive", "script.txt",
                "--time-scale", "0"], cwd=work, env=env), work


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = Path(tempfile.mkdtemp(prefix="kestrand-prefix-")) / "usr"
        done = run(["cmake", "--install", str(build_dir()), "--prefix", str(cls.prefix)])
        assert done.returncode == 0, done.stderr

    def test_every_file_is_in_its_place(self):
        share = self.prefix / "share"
        expected = [
            self.prefix / "bin" / "kestrand",
            share / "applications" / f"{APP_ID}.desktop",
            share / "metainfo" / f"{APP_ID}.metainfo.xml",
            share / "icons" / "hicolor" / "scalable" / "apps" / f"{APP_ID}.svg",
            share / "man" / "man6" / "kestrand.6.gz",
            *(share / "doc" / "kestrand" / name
              for name in ("LICENSE", "CREDITS.md", "README.md", "biography.md", "copyright",
                           "changelog.gz")),
        ]
        for path in expected:
            self.assertTrue(path.is_file(), path)
        self.assertTrue(os.access(self.prefix / "bin" / "kestrand", os.X_OK))
        for n in ICON_SIZES:
            icon = share / "icons" / "hicolor" / f"{n}x{n}" / "apps" / f"{APP_ID}.png"
            self.assertEqual(png_size(icon), (n, n), icon)
        # The flat asset folder, as in the source tree, without the art's sources.
        source_assets = Path(e2e.SOURCE_DIR) / "assets"
        installed = share / "kestrand" / "assets"
        self.assertEqual(sorted(p.name for p in installed.iterdir()),
                         sorted(p.name for p in source_assets.iterdir() if p.is_file()))
        page = gzip.decompress((share / "man" / "man6" / "kestrand.6.gz").read_bytes()).decode()
        self.assertIn(".TH KESTRAND 6", page)
        self.assertNotIn("@", page.split("\n")[0], "the version is filled in")

    def test_the_installed_binary_plays_from_another_folder_and_a_moved_tree(self):
        # Moved after installing: the assets are found from the binary's own folder.
        moved = self.prefix.parent / "elsewhere"
        shutil.copytree(self.prefix, moved, symlinks=True)
        done, work = play_question_one(moved / "bin" / "kestrand")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[:6], ["nil", "nil", "nil", "5", "5", "5"])
        self.assertNotIn("missing", done.stderr)
        self.assertTrue((work / "q1.png").is_file())
        # Its own assets, not the source tree's: one taken away is missed.
        for portrait in (moved / "share" / "kestrand" / "assets").glob("sorvel1*"):
            portrait.unlink()
        done, _ = play_question_one(moved / "bin" / "kestrand")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("kestrand: missing image sorvel1.jpg", done.stderr.splitlines())

    @unittest.skipUnless(shutil.which("desktop-file-validate"), "desktop-file-utils missing")
    def test_the_desktop_entry_validates_and_names_the_window_class(self):
        entry = self.prefix / "share" / "applications" / f"{APP_ID}.desktop"
        done = run(["desktop-file-validate", str(entry)])
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))
        lines = entry.read_text().splitlines()
        for line in ("Exec=kestrand", f"Icon={APP_ID}", f"StartupWMClass={APP_ID}",
                     "Name=Kestrand Trivia"):
            self.assertIn(line, lines)

    @unittest.skipUnless(shutil.which("msgfmt"), "gettext missing")
    def test_the_menu_entry_and_metainfo_speak_every_shipped_language(self):
        entry = (self.prefix / "share" / "applications" / f"{APP_ID}.desktop").read_text(encoding="utf-8")
        metainfo = (self.prefix / "share" / "metainfo" / f"{APP_ID}.metainfo.xml").read_text(encoding="utf-8")
        for line in ("GenericName[de]=Quizspiel", "GenericName[fr]=Jeu de quiz",
                     "GenericName[ru]=Викторина"):
            self.assertIn(line, entry.splitlines())
        for lang in ("de", "fr", "ru"):
            # The summary, every paragraph and item, keywords and captions: 15 texts each (the
            # developer's name and the release notes are not translated).
            self.assertEqual(metainfo.count(f'xml:lang="{lang}"'), 15, lang)

    @unittest.skipUnless(shutil.which("appstreamcli"), "appstream missing")
    def test_the_metainfo_validates_with_captions_rating_and_controls(self):
        metainfo = self.prefix / "share" / "metainfo" / f"{APP_ID}.metainfo.xml"
        done = run(["appstreamcli", "validate", "--no-net", "--pedantic", str(metainfo)])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        text = metainfo.read_text()
        self.assertEqual(text.count("<caption>"), len(re.findall(r"<screenshot[ >]", text)))
        self.assertGreaterEqual(text.count("<caption>"), 1)
        self.assertIn('<content_rating type="oars-1.1">', text)
        for control in ("pointing", "touch", "keyboard", "gamepad"):
            self.assertIn(f"<control>{control}</control>", text)
        for kind in ("homepage", "bugtracker", "vcs-browser"):
            self.assertRegex(text, f'<url type="{kind}">https://[^<]+</url>')
        self.assertNotIn("developer_name", text)
        self.assertRegex(text, r'<developer id="[a-z.]+">\s*<name>Fernwick Games</name>')
        # The newest release is this version, as the program and the Debian changelog say.
        newest = re.search(r'<release version="([^"]+)" date="(\d{4}-\d\d-\d\d)"', text)
        version = run([str(self.prefix / "bin" / "kestrand"), "--version"]).stdout.split()[-1]
        changelog = (Path(e2e.SOURCE_DIR) / "debian" / "changelog").read_text()
        self.assertEqual(newest.group(1), version)
        self.assertTrue(changelog.startswith(f"kestrand ({version}) "), changelog[:40])
        for shot in ("title", "question", "results", "final-score"):
            self.assertTrue((Path(e2e.SOURCE_DIR) / "docs" / "images" / f"{shot}.png").is_file())
            self.assertIn(f"/screenshots/{shot}.png</image>", text)

    def test_the_scalable_icon_is_the_art_source(self):
        source = Path(e2e.SOURCE_DIR)
        self.assertEqual((source / "packaging" / "icons" / "icon.svg").read_bytes(),
                         (source / "assets" / "src" / "icon.svg").read_bytes(),
                         "run tools/assets/icons.sh")


class InstallDirectories(unittest.TestCase):
    def test_the_binary_goes_where_cmake_install_bindir_says_and_still_finds_its_assets(self):
        cases = [("bin", "../share/kestrand/assets"),
                 ("games", "../share/kestrand/assets"),
                 ("lib/kestrand/bin", "../../../share/kestrand/assets")]
        for bindir, assets_from_bin in cases:
            build = Path(tempfile.mkdtemp(prefix="kestrand-bindir-"))
            done = run(["cmake", "-S", e2e.SOURCE_DIR, "-B", str(build), "-DBUILD_TESTING=OFF",
                        f"-DCMAKE_INSTALL_BINDIR={bindir}", "-DCMAKE_INSTALL_PREFIX=/usr"])
            self.assertEqual(done.returncode, 0, done.stderr)
            rules = (build / "cmake_install.cmake").read_text()
            self.assertIn(f'"${{CMAKE_INSTALL_PREFIX}}/{bindir}" TYPE EXECUTABLE', rules, bindir)
            commands = json.loads((build / "compile_commands.json").read_text())
            main = next(c["command"] for c in commands if c["file"].endswith("app/main.cpp"))
            self.assertIn(f'KESTRAND_ASSETS_FROM_BINARY=\\"{assets_from_bin}\\"', main, bindir)


if __name__ == "__main__":
    e2e.main()
