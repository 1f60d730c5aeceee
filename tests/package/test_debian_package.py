"""The .deb built from debian/: its fields, the files in Debian's games layout, hardening in
the binary, and the game playing from where the package unpacks.
Run by scripts/deb-test.sh as: python3 test_debian_package.py <kestrand_*.deb> <source dir>."""
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

DEB = None
SOURCE_DIR = None
APP_ID = "com.fernwick.games.kestrand"


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                          timeout=300, **kwargs)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = Path(tempfile.mkdtemp(prefix="kestrand-deb-root-"))
        done = run(["dpkg-deb", "-x", DEB, str(cls.root)])
        assert done.returncode == 0, done.stderr

    def field(self, name):
        return run(["dpkg-deb", "-f", DEB, name]).stdout.strip()

    def test_it_is_a_game_depending_on_the_libraries_and_the_fonts(self):
        self.assertEqual(self.field("Package"), "kestrand")
        self.assertEqual(self.field("Section"), "games")
        depends = [d.strip().split(" ")[0] for d in self.field("Depends").split(",")]
        for package in ("fonts-comic-neue", "fonts-humor-sans", "fonts-liberation2",
                        "fonts-dejavu-core", "fonts-dejavu-extra", "libsdl2-2.0-0", "libsdl2-image-2.0-0",
                        "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0", "libfontconfig1", "libc6"):
            self.assertIn(package, depends)

    def test_the_files_lie_in_debians_games_layout(self):
        for path in ("usr/games/kestrand", f"usr/share/applications/{APP_ID}.desktop",
                     f"usr/share/metainfo/{APP_ID}.metainfo.xml", "usr/share/man/man6/kestrand.6.gz",
                     "usr/share/doc/kestrand/copyright", "usr/share/doc/kestrand/changelog.gz",
                     "usr/share/kestrand/assets/startPage.png"):
            self.assertTrue((self.root / path).is_file(), path)
        self.assertEqual((self.root / "usr/share/doc/kestrand/copyright").read_bytes(),
                         (Path(SOURCE_DIR) / "debian" / "copyright").read_bytes())

    def test_the_binary_is_hardened_with_the_distributions_flags(self):
        binary = str(self.root / "usr" / "games" / "kestrand")
        dynamic = run(["readelf", "-d", binary]).stdout
        self.assertIn("BIND_NOW", dynamic)
        self.assertRegex(dynamic, r"FLAGS_1.*\bNOW\b.*\bPIE\b")
        program = run(["readelf", "-lW", binary]).stdout
        self.assertIn("GNU_RELRO", program)
        symbols = run(["readelf", "--dyn-syms", "-W", binary]).stdout
        self.assertRegex(symbols, r"__\w+_chk@", "fortified calls")
        self.assertIn("__stack_chk_fail", symbols)

    def test_it_plays_from_where_it_unpacks(self):
        answer = 3  # question 1's
        work = Path(tempfile.mkdtemp(prefix="kestrand-deb-play-"))
        (work / "script.txt").write_text("tap start\nexpect-screen ques1\n"
                                         f"tap answer{answer}\nexpect-screen next\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        done = run([str(self.root / "usr" / "games" / "kestrand"), "--headless", "--data-dir",
                    "data", "--drive", "script.txt", "--time-scale", "0"], cwd=work, env=env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotIn("missing", done.stderr)
        self.assertEqual(done.stdout.splitlines()[:6], ["nil", "nil", "nil", "5", "5", "5"])


if __name__ == "__main__":
    DEB, SOURCE_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
