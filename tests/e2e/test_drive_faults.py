"""Automation given what it cannot carry out: the run stops with "kestrand: drive line N: ..."
(or "kestrand: drive: ...") and exit status 1, never a quiet success."""
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import run_game


class DriveFaults(unittest.TestCase):
    def assert_line_fails(self, script, number, what):
        run = run_game(script)
        self.assertEqual(run.returncode, 1, run.stderr)
        said = [d for d in run.diagnostics() if d.startswith(f"drive line {number}: ")]
        self.assertEqual(len(said), 1, run.stderr)
        self.assertIn(what, said[0])
        return run

    def test_a_screenshot_that_cannot_be_written_fails_its_line(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        self.assert_line_fails(["expect-screen start", "screenshot /dev/full"], 2,
                               "no screenshot written")

    def test_points_far_off_the_screen_or_not_finite_are_refused(self):
        for point in ("1e300,1e300", "inf,5", "5,nan", "2000000,0"):
            with self.subTest(point=point):
                self.assert_line_fails([f"tap {point}"], 1, "is not a point")

    def test_screens_that_carry_on_from_a_question_cannot_be_entered_before_one(self):
        # Once a question has been loaded, each goes where it would in play.
        for screen, then in (("sceneRestart", "ques1"), ("next", "next")):
            with self.subTest(screen=screen):
                self.assert_line_fails(["expect-screen start", f"goto {screen}"], 2,
                                       f'cannot go to "{screen}" now: no question has been '
                                       "loaded yet")
                run = run_game(["tap start", "expect-screen ques1", f"goto {screen}",
                                "wait 1000", f"expect-screen {then}"])
                self.assertEqual(run.returncode, 0, run.stderr)

    def test_a_nul_in_a_line_is_shown_escaped_and_the_diagnostic_goes_on_past_it(self):
        run = self.assert_line_fails(["expect-screen st\0art"], 1,
                                     'expected screen "st\\x00art", the current one is "start"')
        self.assertNotIn("\0", "\n".join(run.stderr))

    def test_a_folder_or_a_device_given_as_the_script_is_an_error(self):
        for script in (tempfile.mkdtemp(prefix="kestrand-script-"), "/dev/zero"):
            with self.subTest(script=script):
                data = tempfile.mkdtemp(prefix="kestrand-data-")
                done = subprocess.run(
                    [e2e.BINARY, "--headless", "--data-dir", data, "--drive", script,
                     "--time-scale", "0"], capture_output=True, text=True,
                    timeout=e2e.HANG_GUARD_SECONDS, stdin=subprocess.DEVNULL)
                self.assertEqual(done.returncode, 1, done.stderr)
                errors = [l for l in done.stderr.splitlines() if "drive" in l]
                self.assertEqual(len(errors), 1, done.stderr)
                self.assertTrue(errors[0].startswith("kestrand: drive"), errors[0])


if __name__ == "__main__":
    e2e.main()
