"""--reduce-motion: every screen at rest looks exactly as without it (the same pixels), the
console is the same, and Next stands at its place while it would slide (the fades' frames are
checked in the unit tests: automation only ever looks once a fade is over)."""
import unittest

import kestrand_e2e as e2e
from kestrand_e2e import bank, run_game


def script():
    q1, q2 = bank()[0], bank()[1]
    wrong = next(s for s in range(1, 5) if s != q2["correctAnswer"])
    return [
        "screenshot title.png",
        "tap start", "wait 1200", "screenshot question.png",
        f"tap answer{q1['correctAnswer']}", "wait 100", "dump sliding.json", "wait 1100",
        "screenshot results.png",
        "tap nextButton", "wait 1200", f"tap answer{wrong}", "wait 300", "screenshot lost.png",
        "tap skip", "wait 1200", "screenshot skipped.png",
    ]


def next_button(tree):
    found = []

    def visit(node):
        if node["name"] == "nextButton":
            found.append(node)
        for child in node["children"] or []:
            visit(child)
    for layer in tree["layers"]:
        visit(layer)
    return found[0]


class ReducedMotionTest(unittest.TestCase):
    def test_screens_at_rest_are_the_same_pixels(self):
        moving = run_game(script(), args=("--window", "450x800"))
        still = run_game(script(), args=("--window", "450x800", "--reduce-motion"))
        for run in (moving, still):
            self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(still.stdout, moving.stdout)
        self.assertEqual(still.stderr, moving.stderr)
        for shot in ("title", "question", "results", "lost", "skipped"):
            self.assertEqual((still.work_dir / f"{shot}.png").read_bytes(),
                             (moving.work_dir / f"{shot}.png").read_bytes(), shot)
        # Between them: Next stands at its place from the first, rather than sliding in.
        middle = 400
        slid = next_button(moving.dump("sliding.json"))["bounds"]
        placed = next_button(still.dump("sliding.json"))["bounds"]
        self.assertLess(slid["x"] + slid["w"] / 2, middle - 50)
        self.assertEqual(placed["x"] + placed["w"] / 2, middle)


if __name__ == "__main__":
    e2e.main()
