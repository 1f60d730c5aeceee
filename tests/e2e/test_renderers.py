"""The renderer: chosen by --renderer (or SDL_RENDER_DRIVER), named by dump, and a GPU's pictures
of every screen and state agree with software's but at anti-aliased rims.

The tolerance: a pixel may differ by at most SMALL levels (any channel) from the other
renderer's, except on a rim, that is within RIM_REACH pixels of an edge (a neighbourhood spanning
EDGE levels or more in either picture), where text, corners and rings are anti-aliased by each
renderer its own way; rim pixels that differ more are at most RIM_SHARE of the picture."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import run_game

SMALL = 12
EDGE = 24
RIM_REACH = 2
RIM_SHARE = 0.04
WINDOW = "360x640"  # small, since the pictures are compared in plain Python


def shots_module():
    sys.path.insert(0, str(Path(e2e.SOURCE_DIR) / "tools" / "bench"))
    import shots  # the same screens and states the benchmarks' picture comparison takes
    return shots


def spread(picture, width, height, x, y):
    lo, hi = [255] * 3, [0] * 3
    for yy in range(max(0, y - RIM_REACH), min(height, y + RIM_REACH + 1)):
        for xx in range(max(0, x - RIM_REACH), min(width, x + RIM_REACH + 1)):
            i = (yy * width + xx) * 3
            for c in range(3):
                lo[c] = min(lo[c], picture[i + c])
                hi[c] = max(hi[c], picture[i + c])
    return max(h - l for h, l in zip(hi, lo))


def disagreement(a, b, width, height):
    """(pixels off rims differing by more than SMALL, rim pixels differing by more)."""
    off_rim = on_rim = 0
    for i in range(0, len(a), 3):
        if max(abs(a[i + c] - b[i + c]) for c in range(3)) <= SMALL:
            continue
        x, y = (i // 3) % width, (i // 3) // width
        if spread(a, width, height, x, y) >= EDGE or spread(b, width, height, x, y) >= EDGE:
            on_rim += 1
        else:
            off_rim += 1
    return off_rim, on_rim


class Renderers(unittest.TestCase):
    def take(self, renderer):
        """Every screenshot of the benchmarks' scripts, drawn by `renderer`, by name."""
        pictures = {}
        for name, lines in shots_module().scripts().items():
            run = run_game(lines, args=("--window", WINDOW, "--renderer", renderer))
            if renderer != "software" and any("cannot create the" in d for d in run.diagnostics()):
                self.skipTest(f"no {renderer} renderer here: {run.diagnostics()}")
            self.assertEqual(run.returncode, 0, f"{name}: {run.stderr}")
            for png in run.work_dir.glob("*.png"):
                pictures[png.name] = png
        return pictures

    def test_a_gpu_draws_every_screen_as_software_does_but_at_rims(self):
        software, gpu = self.take("software"), self.take("opengl")
        self.assertGreaterEqual(len(software), 10)
        self.assertEqual(sorted(software), sorted(gpu))
        pixels = shots_module().pixels
        for name in sorted(software):
            w, h, a = pixels(software[name])
            wb, hb, b = pixels(gpu[name])
            self.assertEqual((wb, hb), (w, h), name)
            off_rim, on_rim = disagreement(a, b, w, h)
            with self.subTest(name):
                self.assertEqual(off_rim, 0, f"{name}: {off_rim} pixels off rims differ")
                self.assertLessEqual(on_rim, RIM_SHARE * w * h, name)

    def test_dump_names_the_renderer_chosen(self):
        for asked, env, expected in [("software", {}, "software"), ("opengl", {}, "opengl"),
                                     (None, {}, "software"),  # headless keeps software
                                     (None, {"SDL_RENDER_DRIVER": "opengl"}, "opengl")]:
            args = ("--renderer", asked) if asked else ()
            run = run_game(["dump tree.json"], args=args, env=env)
            if any("cannot create" in d for d in run.diagnostics()):
                continue  # no GL here: the skip above says so
            with self.subTest(asked=asked, env=env):
                self.assertEqual(run.returncode, 0, run.stderr)
                tree = run.dump("tree.json")
                self.assertEqual(tree["renderer"], expected)
                self.assertEqual(tree["screen"], "start")
                self.assertTrue(tree["layers"])

    def test_a_renderer_that_cannot_be_made_is_named(self):
        run = run_game(["quit"], args=("--renderer", "opengles2"),
                       env={"SDL_VIDEO_EGL_DRIVER": "/nonexistent/libEGL.so"})
        if run.returncode == 0:
            self.skipTest("this SDL ignores a missing EGL driver")
        self.assertEqual(run.returncode, 2)
        self.assertEqual(len(run.diagnostics()), 1, run.stderr)
        self.assertRegex(run.diagnostics()[0], "^cannot (open a window|create the opengles2 "
                         "renderer): .*EGL")



def run_at_a_window(env):
    """The renderer a real window (Xvfb) draws with, as dump names it."""
    with tempfile.TemporaryDirectory() as work:
        Path(work, "script.txt").write_text("dump tree.json\n")
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "SDL_RENDER_DRIVER")}
        environment.update(SDL_AUDIODRIVER="dummy", **env)
        done = subprocess.run(
            ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", e2e.BINARY, "--window",
             "450x800", "--data-dir", "data", "--drive", "script.txt"],
            cwd=work, env=environment, capture_output=True, text=True,
            timeout=e2e.HANG_GUARD_SECONDS, stdin=subprocess.DEVNULL)
        assert done.returncode == 0, done.stderr
        return json.loads(Path(work, "tree.json").read_text())["renderer"]


@unittest.skipUnless(shutil.which("xvfb-run"), "xvfb-run missing")
class AtAWindow(unittest.TestCase):
    def test_a_window_draws_with_the_gpu_by_default(self):
        self.assertIn(run_at_a_window({}), ("opengl", "opengles2"))

    def test_software_draws_where_gl_cannot_start(self):
        self.assertEqual(run_at_a_window({"SDL_OPENGL_LIBRARY": "/nonexistent/libGL.so"}),
                         "software")

    def test_sdl_render_driver_is_honoured(self):
        self.assertEqual(run_at_a_window({"SDL_RENDER_DRIVER": "software"}), "software")


if __name__ == "__main__":
    e2e.main()
