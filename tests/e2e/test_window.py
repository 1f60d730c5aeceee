"""The real binary in a real X11 window (under Xvfb): it opens, letterboxes and takes taps."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e


@unittest.skipUnless(shutil.which("xvfb-run"), "xvfb-run is not installed")
class RealWindow(unittest.TestCase):
    def run_windowed(self, script, window):
        work = Path(tempfile.mkdtemp(prefix="kestrand-window-"))
        (work / "script.txt").write_text("\n".join(script) + "\n")
        env = {k: v for k, v in os.environ.items() if k != "SDL_VIDEODRIVER"}
        env["SDL_AUDIODRIVER"] = "dummy"
        done = subprocess.run(
            ["xvfb-run", "-a", "-s", "-screen 0 1600x1600x24", e2e.BINARY, "--window", window,
             "--data-dir", str(work / "data"), "--drive", str(work / "script.txt"),
             "--time-scale", "0"],
            cwd=work, env=env, capture_output=True, text=True, timeout=e2e.HANG_GUARD_SECONDS,
            stdin=subprocess.DEVNULL)
        return done, work

    def test_a_square_window_is_letterboxed_and_plays(self):
        done, work = self.run_windowed(
            ["expect-screen start", "tap start", "expect-screen ques1", "dump q1.json",
             "screenshot q1.png"], "600x600")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[:6], ["nil", "nil", "nil", "5", "5", "5"])
        dump = json.loads((work / "q1.json").read_text())
        background = dump["layers"][0]["children"][0]
        # A square screen gives a 1200x1200 content area filling the window.
        self.assertEqual(background["bounds"], {"x": 0, "y": 0, "w": 1200, "h": 1200})
        self.assertAlmostEqual(background["window"]["w"], 600, delta=1)
        png = (work / "q1.png").read_bytes()
        self.assertEqual(int.from_bytes(png[16:20], "big"), 600)

    def test_a_landscape_window_widens_the_content_area(self):
        done, work = self.run_windowed(["dump title.json"], "900x600")
        self.assertEqual(done.returncode, 0, done.stderr)
        background = json.loads((work / "title.json").read_text())["layers"][0]["children"][0]
        self.assertEqual(background["bounds"], {"x": 0, "y": 0, "w": 1800, "h": 1200})
        self.assertAlmostEqual(background["window"]["w"], 900, delta=1)
        self.assertAlmostEqual(background["window"]["h"], 600, delta=1)


if __name__ == "__main__":
    e2e.main()
