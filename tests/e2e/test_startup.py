"""Start-up and the title screen, through the real binary."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import one_to_fifty, run_game


class FirstAndLaterLaunches(unittest.TestCase):
    def test_first_launch_creates_the_boxes_and_a_second_reads_them(self):
        data = Path(tempfile.mkdtemp(prefix="kestrand-data-")) / "fresh"
        first = run_game(["expect-screen start"], data_dir=data)
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(first.stdout, ["nil", "nil", "nil", "5", "5", "5"] + one_to_fifty())
        for name in ("skips", "removes", "hints"):
            self.assertEqual(first.box(name), '{"%s":5}\n' % name)
        self.assertEqual(sorted(p.name for p in data.iterdir()),
                         ["hints.json", "removes.json", "skips.json"])
        second = run_game(["expect-screen start"], data_dir=data)
        self.assertEqual(second.stdout, ["5", "5", "5"] + one_to_fifty())

    def test_stored_values_are_printed_and_left_alone(self):
        data = Path(tempfile.mkdtemp(prefix="kestrand-data-"))
        for name, value in (("skips", 0), ("removes", 3), ("hints", 7)):
            (data / f"{name}.json").write_text('{"%s":%d}' % (name, value))
        run = run_game([], data_dir=data)
        self.assertEqual(run.stdout, ["0", "3", "7"] + one_to_fifty())
        self.assertEqual(run.box("skips"), '{"skips":0}')

    def test_only_an_empty_hints_box_is_written(self):
        data = Path(tempfile.mkdtemp(prefix="kestrand-data-"))
        (data / "skips.json").write_text('{"skips":2}\n')
        (data / "removes.json").write_text('{"removes":9}\n')
        run = run_game([], data_dir=data)
        self.assertEqual(run.stdout, ["2", "9", "nil", "5"] + one_to_fifty())
        self.assertEqual(run.box("hints"), '{"hints":5}\n')
        self.assertEqual(run.box("skips"), '{"skips":2}\n')

    def test_damaged_boxes_read_as_empty_and_are_mended(self):
        cases = ["", '{"skips":', "garbage", '{"skips":-1}', '{"skips":2147483648}',
                 '{"skips":1.5}', '["skips",3]', '{"skips":"3"}']
        for content in cases:
            with self.subTest(content=content):
                data = Path(tempfile.mkdtemp(prefix="kestrand-data-"))
                (data / "skips.json").write_text(content)
                (data / "skips.json.tmp").write_text("left over")
                run = run_game([], data_dir=data)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout[:6], ["nil", "nil", "nil", "5", "5", "5"])
                self.assertEqual(run.box("skips"), '{"skips":5}\n')
                self.assertFalse((data / "skips.json.tmp").exists())
                self.assertTrue(any("skips.json" in d for d in run.diagnostics()), run.stderr)


@unittest.skipUnless(sys.platform.startswith("linux"), "the dynamic loader's listing")
class LibrariesAtStart(unittest.TestCase):
    def test_the_sound_library_is_not_loaded_before_the_game_starts(self):
        # Linked in, SDL_mixer and its codec libraries would load before every start; the game
        # loads it when it opens the sound (the sound tests hear it play).
        listed = subprocess.run([e2e.BINARY], capture_output=True, text=True, timeout=60,
                                env=dict(os.environ, LD_TRACE_LOADED_OBJECTS="1")).stdout
        self.assertIn("libSDL2-2.0.so", listed)
        self.assertEqual([line for line in listed.splitlines() if "SDL2_mixer" in line], [])


class AdvertisingIdentifier(unittest.TestCase):
    def ads_lines(self, args):
        run = run_game([], args=args)
        return [d for d in run.diagnostics() if d.startswith("ads ")]

    def test_android_gets_its_own_identifier(self):
        android = self.ads_lines(["--platform", "Android"])
        other = self.ads_lines([])
        self.assertEqual(len(android), 1)
        self.assertEqual(len(other), 1)
        provider, android_id = android[0].split()[2:4]
        self.assertEqual(provider, "vungle")
        self.assertRegex(android_id, r"^[0-9a-fA-F]{24}$")
        self.assertEqual(other[0].split()[2], "vungle")
        self.assertRegex(other[0].split()[3], r"^[0-9]{9}$")


class TitleScreen(unittest.TestCase):
    def test_layout_at_1080x1920_uses_the_high_resolution_images(self):
        run = run_game(["dump title.json", "screenshot title.png"])
        self.assertEqual(run.returncode, 0, run.stderr)
        dump = run.dump("title.json")
        self.assertEqual(dump["screen"], "start")
        nodes = dump["layers"][0]["children"]
        self.assertEqual([n["image"] for n in nodes],
                         ["startPage.png", "title.png", "sorvel5.jpg", "start.png",
                          "review-button.png", "email.png", "text.png"])
        self.assertEqual([n["file"] for n in nodes[:3]],
                         ["startPage@2x.png", "title@2x.png", "sorvel5@2x.jpg"])
        for node, alpha in zip(nodes, [0.8, 1, 0.2, 1, 1, 1, 1]):
            self.assertAlmostEqual(node["alpha"], alpha, places=5)
        for n in nodes[:3]:
            self.assertEqual(n["bounds"], {"x": 0, "y": 0, "w": 800, "h": 1423})
            # 800x1423 is a hair wider than 9:16, so the letterbox leaves a sub-pixel bar.
            for key, expected in (("x", 0), ("y", 0), ("w", 1080), ("h", 1920)):
                self.assertAlmostEqual(n["window"][key], expected, delta=1)
        png = (run.work_dir / "title.png").read_bytes()
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(int.from_bytes(png[16:20], "big"), 1080)
        self.assertEqual(int.from_bytes(png[20:24], "big"), 1920)

    def test_start_grows_at_each_touch_down_and_release_fades_to_question_one(self):
        run = run_game(["down start", "dump grown.json", "up start", "expect-screen ques1"])
        self.assertEqual(run.returncode, 0, run.stderr)
        start = next(n for n in run.dump("grown.json")["layers"][0]["children"]
                     if n["name"] == "start")
        self.assertAlmostEqual(start["bounds"]["w"], 400 * 1.2, places=2)
        self.assertAlmostEqual(start["bounds"]["h"], 100 * 1.2, places=2)

    def test_review_and_shares_open_their_links(self):
        run = run_game(["tap review", "tap email", "tap text"])
        self.assertEqual(run.returncode, 0, run.stderr)
        opened = [d[len("open "):] for d in run.diagnostics() if d.startswith("open ")]
        self.assertEqual(len(opened), 3, run.stderr)
        self.assertTrue(opened[0].startswith("https://"))
        self.assertTrue(opened[0].endswith("/store/apps/details?id=com.fernwick.games.kestrand"))
        self.assertTrue(opened[1].startswith(
            "mailto:?subject=Are%20you%20a%20Kestrand%20fan%3F&body="
            "You%20think%20you%20know%20Kestrand%3F%2C%20iTunes-%20https%3A%2F%2F"))
        self.assertTrue(opened[2].startswith(
            "sms:?body=You%20think%20you%20know%20Kestrand%3F%2C%20iTunes-%20%20https%3A%2F%2F"))


class CommandLineAndFaults(unittest.TestCase):
    def test_no_display_without_headless_says_so(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        done = subprocess.run([e2e.BINARY, "--data-dir", tempfile.mkdtemp()], env=env,
                              capture_output=True, text=True, timeout=e2e.HANG_GUARD_SECONDS,
                              stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 2)
        self.assertIn("--headless", done.stderr)
        self.assertEqual(done.stdout, "")

    def test_a_failed_drive_line_names_itself(self):
        run = run_game(["expect-screen start", "expect-text No Such Text"])
        self.assertEqual(run.returncode, 1)
        self.assertTrue(any(d.startswith("drive line 2: ") for d in run.diagnostics()),
                        run.stderr)

    def test_unwritable_data_folder_is_reported_and_the_game_goes_on(self):
        blocker = Path(tempfile.mkdtemp()) / "file"
        blocker.write_text("not a folder")
        run = run_game(["expect-screen start", "tap start", "expect-screen ques1"],
                       data_dir=blocker / "boxes")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout[:6], ["nil", "nil", "nil", "5", "5", "5"])
        self.assertTrue(run.diagnostics())


if __name__ == "__main__":
    e2e.main()
