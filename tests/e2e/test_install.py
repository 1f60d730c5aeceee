"""The installed game: `cmake --install` lays out every file, the installed binary plays from
anywhere, the desktop files validate and `cpack -G DEB` makes a package lintian accepts."""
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
            # The summary, every paragraph and item, keywords and captions: 16 texts each.
            self.assertEqual(metainfo.count(f'xml:lang="{lang}"'), 16, lang)

    @unittest.skipUnless(shutil.which("appstreamcli"), "appstream missing")
    def test_the_metainfo_validates_with_captions_rating_and_controls(self):
        metainfo = self.prefix / "share" / "metainfo" / f"{APP_ID}.metainfo.xml"
        done = run(["appstreamcli", "validate", "--no-net", "--pedantic", str(metainfo)])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        text = metainfo.read_text()
        self.assertEqual(text.count("<caption>"), len(re.findall(r"<screenshot[ >]", text)))
        self.assertGreaterEqual(text.count("<caption>"), 1)
        self.assertIn('<content_rating type="oars-1.1">', text)
        for control in ("pointing", "touch", "keyboard"):
            self.assertIn(f"<control>{control}</control>", text)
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
        cases = [("bin", "../share/kestrand/assets", "misc"),
                 ("games", "../share/kestrand/assets", "games"),
                 ("lib/kestrand/bin", "../../../share/kestrand/assets", "misc")]
        for bindir, assets_from_bin, section in cases:
            build = Path(tempfile.mkdtemp(prefix="kestrand-bindir-"))
            done = run(["cmake", "-S", e2e.SOURCE_DIR, "-B", str(build), "-DBUILD_TESTING=OFF",
                        f"-DCMAKE_INSTALL_BINDIR={bindir}", "-DCMAKE_INSTALL_PREFIX=/usr"])
            self.assertEqual(done.returncode, 0, done.stderr)
            rules = (build / "cmake_install.cmake").read_text()
            self.assertIn(f'"${{CMAKE_INSTALL_PREFIX}}/{bindir}" TYPE EXECUTABLE', rules, bindir)
            commands = json.loads((build / "compile_commands.json").read_text())
            main = next(c["command"] for c in commands if c["file"].endswith("app/main.cpp"))
            self.assertIn(f'KESTRAND_ASSETS_FROM_BINARY=\\"{assets_from_bin}\\"', main, bindir)
            self.assertIn(f'set(CPACK_DEBIAN_PACKAGE_SECTION "{section}")',
                          (build / "CPackConfig.cmake").read_text(), bindir)


@unittest.skipUnless(shutil.which("cpack") and shutil.which("dpkg-deb"), "cpack or dpkg missing")
class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = Path(tempfile.mkdtemp(prefix="kestrand-deb-"))
        done = run(["cpack", "-G", "DEB", "--config", str(build_dir() / "CPackConfig.cmake"),
                    "-B", str(cls.out)])
        assert done.returncode == 0, done.stdout + done.stderr
        debs = list(cls.out.glob("kestrand_*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]

    def field(self, name):
        return run(["dpkg-deb", "-f", str(self.deb), name]).stdout.strip()

    def test_it_depends_on_the_libraries_and_the_three_fonts(self):
        depends = [d.strip().split(" ")[0] for d in self.field("Depends").split(",")]
        for package in ("fonts-comic-neue", "fonts-humor-sans", "fonts-liberation2",
                        "libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                        "libsdl2-mixer-2.0-0", "libfontconfig1", "libc6"):
            self.assertIn(package, depends)
        self.assertEqual(self.field("Package"), "kestrand")

    def test_it_unpacks_to_usr_and_plays_from_there(self):
        root = self.out / "root"
        done = run(["dpkg-deb", "-x", str(self.deb), str(root)])
        self.assertEqual(done.returncode, 0, done.stderr)
        for path in ("usr/bin/kestrand", f"usr/share/applications/{APP_ID}.desktop",
                     "usr/share/doc/kestrand/copyright", "usr/share/kestrand/assets/startPage.png"):
            self.assertTrue((root / path).is_file(), path)
        played, _ = play_question_one(root / "usr" / "bin" / "kestrand")
        self.assertEqual(played.returncode, 0, played.stderr)
        self.assertNotIn("missing", played.stderr)

    @unittest.skipUnless(shutil.which("lintian"), "lintian missing")
    def test_lintian_finds_no_error_nor_warning(self):
        done = run(["lintian", "--tag-display-limit", "0", str(self.deb)])
        problems = [line for line in done.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(problems, [])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    e2e.main()
