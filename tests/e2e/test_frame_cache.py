"""The software renderer's frame cache changes no picture: every frame a scripted game presents
(the fades, the slide, the first frames, Start and Next held down) and every screenshot is the
same with the cache off (KESTRAND_FRAME_CACHE=0, the plain painter alone), paced as a player
plays (the work done ahead while screens stand still included) and as fast as it goes, at a
phone's sizes: art drawn shrunk, enlarged and at its own size."""
import sys
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import run_game

OFF = {"KESTRAND_FRAME_CACHE": "0"}


def shots_module():
    sys.path.insert(0, str(Path(e2e.SOURCE_DIR) / "tools" / "bench"))
    import shots
    return shots


class FrameCache(unittest.TestCase):
    def test_every_presented_frame_is_the_same_with_the_cache_off(self):
        shots = shots_module()
        binary = Path(e2e.BINARY)
        # Paced at twice a player's speed: the stills still last long enough for the work ahead.
        sizes = ("360x640", "800x1200", "1080x1920", "1440x2560")
        for window, time_scale in [(w, t) for w in sizes for t in ("2", "1000")]:
            with self.subTest(window=window, time_scale=time_scale):
                work = Path(tempfile.mkdtemp())
                on = shots.presented(binary, window, 2, work / "on", time_scale=time_scale)
                off = shots.presented(binary, window, 2, work / "off", OFF, time_scale)
                self.assertGreater(len(on), 90)
                self.assertEqual(len(on), len(off))
                differing = [i for i, (a, b) in enumerate(zip(on, off)) if a != b]
                self.assertEqual(differing, [])

    def test_every_screenshot_is_the_same_with_the_cache_off(self):
        shots = shots_module()
        # Art drawn shrunk and enlarged (1080x1920, between them, is compared by the frames).
        for window in ("360x640", "800x1200", "1440x2560"):
            for name, lines in shots.scripts().items():
                on = run_game(lines, args=("--window", window), time_scale="1000")
                off = run_game(lines, args=("--window", window), time_scale="1000", env=OFF)
                self.assertEqual(on.returncode, 0, on.stderr)
                self.assertEqual(off.returncode, 0, off.stderr)
                pictures = sorted(p.name for p in on.work_dir.glob("*.png"))
                self.assertTrue(pictures, name)
                for png in pictures:
                    with self.subTest(window=window, png=png):
                        self.assertEqual((on.work_dir / png).read_bytes(),
                                         (off.work_dir / png).read_bytes())


if __name__ == "__main__":
    e2e.main()
