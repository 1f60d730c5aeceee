"""The keyboard's focus ring as a player sees it, on a phone-sized window (0.45 pixels a content
unit, the smallest the game expects): on every screen and every control, its two bands are each
at least 3 pixels wide, and one of them stands out from what lies around the ring by 3:1 or
more. And the first Tab on the title lands on Start."""
import unittest

import kestrand_e2e as e2e
from kestrand_e2e import bank, run_game

WINDOW = (360, 640)
DARK = (28, 18, 51)
LIGHT = (255, 214, 102)


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def near(rgb, wanted):
    return all(abs(a - b) <= 24 for a, b in zip(rgb, wanted))


def runs(line):
    """[(kind, length)] of consecutive pixels along `line`: 'dark', 'light' or 'other'."""
    out = []
    for rgb in line:
        kind = "dark" if near(rgb, DARK) else "light" if near(rgb, LIGHT) else "other"
        if out and out[-1][0] == kind:
            out[-1][1] += 1
        else:
            out.append([kind, 1])
    return out


# Each screen's controls in the order Tab visits them, after the script that leads there.
def screens():
    q1, q50 = bank()[0], bank()[49]
    wrong = next(s for s in range(1, 5) if s != q1["correctAnswer"])
    skips = []
    for n in range(1, 11):
        skips += [f"expect-screen ques{n}", "tap skip", "wait 1000", "tap nextButton"]
    return {
        "title": ([], ["start", "review", "email", "text"]),
        "question": (["tap start"], ["answer1", "answer2", "answer3", "answer4", "skip", "remove",
                                     "hint"]),
        "lost question": (["tap start", f"tap answer{wrong}"], ["skip", "remove", "hint"]),
        "prompt": (["tap start", *skips, "tap skip"], ["play", "cancel"]),
        "results": (["tap start", f"tap answer{q1['correctAnswer']}", "wait 1000"], ["nextButton"]),
        "final score": (["goto ques50", f"tap answer{q50['correctAnswer']}", "wait 1000",
                         "tap nextButton", "wait 4100"], ["yes", "no"]),
        "review panel": (["goto ques50", f"tap answer{q50['correctAnswer']}", "wait 1000",
                          "tap nextButton", "wait 4100", "tap no"], ["reviewButton", "No"]),
    }


class FocusRingTest(unittest.TestCase):
    def test_the_ring_is_wide_and_stands_out_on_every_screen(self):
        for where, (lead, controls) in screens().items():
            script = list(lead)
            for i, name in enumerate(controls):
                script += ["key Tab", "wait 40", f"screenshot ring{i}.png", f"dump ring{i}.json"]
            run = run_game(script, args=("--window", f"{WINDOW[0]}x{WINDOW[1]}"))
            self.assertEqual(run.returncode, 0, f"{where}: {run.stderr}")
            for i, name in enumerate(controls):
                with self.subTest(where=where, control=name):
                    self.check_ring(run, i, name)

    def check_ring(self, run, i, name):
        width, height, rows = e2e.png_pixels(run.work_dir / f"ring{i}.png")
        tree = run.dump(f"ring{i}.json")
        found = []

        def visit(node, shown):
            shown = shown and node["visible"] and node["alpha"] > 0
            if shown and node["name"] == name:
                found.append(node)
            for child in node["children"] or []:
                visit(child, shown)
        for layer in tree["layers"]:
            visit(layer, True)
        self.assertTrue(found, f"{name} is not on show")
        box = found[-1]["window"]
        cx, cy = int(box["x"] + box["w"] / 2), int(box["y"] + box["h"] / 2)
        # The ring lies 24 units beyond the control's edge (runtime/key_focus.cpp): the lines
        # below start 3 pixels outside it.
        scale = box["w"] / found[-1]["bounds"]["w"]
        reach = int(24 * scale) + 3
        sides = {
            "top": [rows[y][cx] for y in range(max(0, int(box["y"]) - reach), int(box["y"]))],
            "bottom": [rows[y][cx] for y in range(min(height - 1, int(box["y"] + box["h"]) + reach),
                                                  int(box["y"] + box["h"]), -1)],
            "left": [rows[cy][x] for x in range(max(0, int(box["x"]) - reach), int(box["x"]))],
            "right": [rows[cy][x] for x in range(min(width - 1, int(box["x"] + box["w"]) + reach),
                                                 int(box["x"] + box["w"]), -1)],
        }
        for side, line in sides.items():
            # Cut by the screen's edge, the ring stands against it, with nothing beside it.
            cut = len(line) < reach
            kinds = runs(line if cut else line[2:])  # from just outside the ring inwards
            names = [k for k, _ in kinds]
            self.assertIn("dark", names, f"{side}: {kinds}")
            first_dark = names.index("dark")
            self.assertEqual(names[first_dark + 1:first_dark + 2], ["light"], f"{side}: {kinds}")
            dark, light = kinds[first_dark][1], kinds[first_dark + 1][1]
            self.assertGreaterEqual(dark, 3, f"{side}: dark band {dark} px")
            self.assertGreaterEqual(light, 3, f"{side}: light band {light} px")
            if cut:
                self.assertLessEqual(first_dark, 1, f"{side}: {kinds}")  # the last row may be left
                continue
            # What lies just outside the ring, against its better band.
            outside = line[0]
            best = max(contrast(DARK, outside), contrast(LIGHT, outside))
            self.assertGreaterEqual(best, 3, f"{side}: {outside} beside the ring")

    def test_the_first_tab_on_the_title_is_start(self):
        run = run_game(["key Tab", "key Return", "expect-screen ques1"])
        self.assertEqual(run.returncode, 0, run.stderr)


if __name__ == "__main__":
    e2e.main()
