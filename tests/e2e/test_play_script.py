"""scripts/play.sh: builds the game alone, testing off, and leaves the package manager alone when
everything is already there. Run against stand-ins for cmake, the package manager and the game,
so it takes no build of its own."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e


def stand_in(folder, name, body):
    path = folder / name
    path.write_text("#!/bin/sh\n" + body + "\n")
    path.chmod(path.stat().st_mode | stat.S_IEXEC)


class PlayScript(unittest.TestCase):
    def setUp(self):
        self.tree = Path(tempfile.mkdtemp(prefix="kestrand-play-"))
        (self.tree / "scripts").mkdir()
        shutil.copy(Path(e2e.SOURCE_DIR) / "scripts" / "play.sh", self.tree / "scripts")
        (self.tree / "build").mkdir()
        self.log = self.tree / "calls.log"
        self.bin = self.tree / "bin"
        self.bin.mkdir()
        log = str(self.log)
        stand_in(self.tree / "build", "kestrand", f'echo "game $*" >> {log}; echo "nil"')
        stand_in(self.bin, "cmake", f'echo "cmake $*" >> {log}')
        for tool in ("apt-get", "sudo"):
            stand_in(self.bin, tool, f'echo "{tool} $*" >> {log}')

    def play(self, *args, missing_library=False):
        if missing_library:
            stand_in(self.bin, "pkg-config", "exit 1")
        env = dict(os.environ, PATH=f"{self.bin}:{os.environ['PATH']}")
        done = subprocess.run(["bash", str(self.tree / "scripts" / "play.sh"), *args], env=env,
                              capture_output=True, text=True, timeout=e2e.HANG_GUARD_SECONDS,
                              stdin=subprocess.DEVNULL)
        return done, self.log.read_text().splitlines()

    @unittest.skipUnless(shutil.which("pkg-config") and shutil.which("fc-match"),
                         "the build's own tools are not installed")
    def test_with_everything_found_it_builds_the_game_alone_and_runs_it(self):
        done, calls = self.play("--window", "540x960")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, "nil\n", "standard output is the game's alone")
        self.assertFalse([c for c in calls if c.startswith(("apt-get", "sudo"))], calls)
        configure, build, game = calls
        self.assertIn("-DBUILD_TESTING=OFF", configure.split())
        self.assertEqual(build.split()[-2:], ["--target", "kestrand"])
        self.assertEqual(game, "game --window 540x960")

    def test_something_missing_brings_in_the_packages_first(self):
        done, calls = self.play(missing_library=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        installs = [c for c in calls if "install" in c.split()]
        self.assertEqual(len(installs), 1, calls)
        for package in ("libsdl2-dev", "libsdl2-mixer-dev", "fonts-comic-neue",
                        "fonts-humor-sans", "fonts-liberation2", "nlohmann-json3-dev"):
            self.assertIn(package, installs[0].split())
        self.assertNotIn("emscripten", installs[0], "only what playing needs")
        self.assertTrue(calls[-1].startswith("game"))


if __name__ == "__main__":
    e2e.main()
