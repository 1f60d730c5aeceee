"""Unusual environments the game starts in."""
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e


class DataFolder(unittest.TestCase):
    def start(self, home, cwd, data_home):
        env = dict(os.environ, HOME=str(home), SDL_AUDIODRIVER="dummy")
        env.pop("XDG_DATA_HOME", None)
        if data_home is not None:
            env["XDG_DATA_HOME"] = data_home
        script = Path(cwd) / "script.txt"
        script.write_text("expect-screen start\n")
        return subprocess.run([e2e.BINARY, "--headless", "--drive", str(script), "--time-scale",
                               "0"], cwd=cwd, env=env, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=e2e.HANG_GUARD_SECONDS)

    def test_an_empty_or_relative_data_home_is_treated_as_unset(self):
        for data_home in (None, "", "relative/share", "./share"):
            with self.subTest(data_home=data_home):
                home = Path(tempfile.mkdtemp(prefix="kestrand-home-"))
                cwd = Path(tempfile.mkdtemp(prefix="kestrand-cwd-"))
                run = self.start(home, cwd, data_home)
                self.assertEqual(run.returncode, 0, run.stderr)
                boxes = home / ".local" / "share" / "fernwick" / "kestrand"
                self.assertEqual((boxes / "skips.json").read_text(), '{"skips":5}\n')
                self.assertEqual(sorted(p.name for p in cwd.iterdir()), ["script.txt"])

    def test_an_absolute_data_home_is_used(self):
        home = Path(tempfile.mkdtemp(prefix="kestrand-home-"))
        data_home = Path(tempfile.mkdtemp(prefix="kestrand-share-"))
        run = self.start(home, tempfile.mkdtemp(prefix="kestrand-cwd-"), str(data_home))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue((data_home / "fernwick" / "kestrand" / "skips.json").exists())
        self.assertFalse((home / ".local").exists())


if __name__ == "__main__":
    e2e.main()
