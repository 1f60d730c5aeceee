"""Whole games through the real binary: the results loop, the final score and the way back.

A question is lost when a wrong answer is released on it; a lifeline then leads on: a hint or a
removal re-opens it (the right answer still does not count), a skip goes straight on.
"""
import array
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e
from kestrand_e2e import bank, one_to_fifty, run_game

TOP_MESSAGE = ("Thank you for playing, you are a real #1 fan, you knew all the questions!!!\\n"
               "  The others are just faking it!!!")
GRADED = {
    50: TOP_MESSAGE,
    49: "Wonderful job, only got a few wrong, one of the best!",
    40: "Wonderful job, only got a few wrong, one of the best!",
    39: "Great Job, you did very well!",
    30: "Great Job, you did very well!",
    29: "Not bad, Give it another try!!!",
    0: "Not bad, Give it another try!!!",
}
SPONSOR = ("Thank you for playing. If you enjoyed my trivia game, can you please help out by "
           "downloading and playing a free game from our sponsor pool. It really makes a "
           "difference!")
REVIEW = ("Thank you for playing. If you enjoyed my trivia game, please leave a nice review in the "
          "Google Play store.")
ADS_SHOW = "kestrand: ads show"


def wrong_slot(entry):
    return next(s for s in range(1, 5) if s != entry["correctAnswer"])


def plan_losses(lost):
    """How each of `lost` questions is lost, spending at most the game's 10 skips, 10 removes
    and 50 hints: the first ten are skipped after the hint, the next ten re-opened by the hint and
    then trimmed by a removal, the rest re-opened by the hint alone."""
    ways = {}
    for i, number in enumerate(sorted(lost)):
        ways[number] = "skip" if i < 10 else "remove" if i < 20 else "hint"
    return ways


def question(entry, count, way=None, clean_skip=False):
    """Lines that play one question and check its results visit; returns (lines, new count)."""
    n = entry["number"]
    lines = [f"expect-screen ques{n}"]
    if way is None and clean_skip:
        lines.append("tap skip")  # a skip with no wrong answer counts
    elif way is None:
        lines.append(f"tap answer{entry['correctAnswer']}")
    else:
        lines += [f"tap answer{wrong_slot(entry)}", "expect-text Incorrect Answer!", "tap hint"]
        if way == "skip":
            lines.append("tap skip")
        else:
            if way == "remove":
                lines.append("tap remove")
            lines.append(f"tap answer{entry['correctAnswer']}")
    if way is None:
        count += 1
    lines += ["expect-screen next", f"expect-text {count} /50 Correct"]
    return lines, count


def game(lost=(), answer="no", clean_skips=(), checks_at=None):
    """One game from the title screen to the title screen again."""
    ways = plan_losses(lost)
    lines, count = ["expect-screen start", "tap start"], 0
    for entry in bank():
        n = entry["number"]
        more, count = question(entry, count, ways.get(n), n in clean_skips)
        lines += more
        if checks_at:
            lines += checks_at(n)
        lines += ["wait 1000", "tap nextButton"]
    lines += [
        "expect-screen next",
        "expect-text Final Score",
        f"expect-text {count} /50 Correct",
        f"expect-text {GRADED[count]}",
        f"expect-text {SPONSOR}",
        "wait 3900",
        "expect-no-text yes",
        "expect-no-text no",
        "wait 200",
        f"tap text:{answer}",
        "expect-no-text Final Score",
        f"expect-text {REVIEW}",
        "tap reviewButton",
        "tap text:No",
        "expect-no-text " + REVIEW,
        "expect-screen start",
    ]
    return lines, count


QUIPS = [
    "If I agreed with you,\nwe'd both be wrong.",
    "Don't blame yourself.\nLet me do it!",
    "You almost got\nthe correct answer!",
    "If at first you don't succeed\ntry, try again!",
    "The fact that no\none understands you\ndoesn't mean you're\nan artist.",
    "So close...\nyet so far.",
    "Are we playing\nthe same game?",
]
FIRST_LAUNCH = ["nil", "nil", "nil", "5", "5", "5"]


def nodes(tree):
    for layer in tree["layers"]:
        yield from walk(layer)


def walk(node):
    yield node
    for child in node.get("children") or []:
        yield from walk(child)


def named(tree, name):
    return [n for n in nodes(tree) if n["name"] == name and n["visible"]]


class WholeGame(unittest.TestCase):
    def assert_ok(self, run):
        self.assertEqual(run.returncode, 0, "\n".join(run.stderr[-15:]))

    def test_all_fifty_right_twice_with_the_sponsor_and_a_new_game_after(self):
        first, total = game(answer="yes", clean_skips={3, 33})
        self.assertEqual(total, 50)
        run = run_game(first + first + ["tap start", "expect-screen ques1", "dump ques1.json"])
        self.assert_ok(run)
        self.assertEqual(run.stdout, FIRST_LAUNCH + one_to_fifty() * 3)
        self.assertEqual(run.stderr.count(ADS_SHOW), 12, "five a game and one for each yes")
        links = [d for d in run.diagnostics() if d.startswith("open ")]
        self.assertEqual(len(links), 2, "one per tap on the review button")
        for link in links:
            self.assertRegex(link, r"^open https://.*/store/apps/details\?id=com\.fernwick\.games"
                                   r"\.kestrand$")
        counters = {name: named(run.dump("ques1.json"), name + "NumberText")[0]["text"]
                    for name in ("skip", "remove", "hint")}
        self.assertEqual(counters, {"skip": "10", "remove": "10", "hint": "50"})

    def test_games_ending_at_each_graded_message(self):
        for total in (49, 40, 39, 30, 29, 0):
            with self.subTest(total=total):
                lost = set(range(total + 1, 51))
                last = max(lost)
                lines, count = game(lost=lost, checks_at=lambda n, last=last: (
                    ["dump lost.json"] if n == last else []))
                self.assertEqual(count, total)
                run = run_game(lines)
                self.assert_ok(run)
                self.assertEqual(run.stderr.count(ADS_SHOW), 5, "none for no")
                self.assertNotIn("buy now", run.stdout)
                tree = run.dump("lost.json")
                quips = [n["text"] for n in named(tree, "quipText")]
                self.assertEqual(len(quips), 1)
                self.assertIn(quips[0], QUIPS)
                self.assertEqual(named(tree, "cheerText"), [])

    def test_a_game_that_spends_every_lifeline_plays_the_same_twice(self):
        lines, count = game(lost=set(range(1, 51)))
        self.assertEqual(count, 0)
        run = run_game(lines + lines)
        self.assert_ok(run)
        self.assertNotIn("buy now", run.stdout)
        self.assertEqual(run.stdout, FIRST_LAUNCH + one_to_fifty() * 3)

    def test_advertisements_follow_questions_8_16_24_32_40_only(self):
        lines, _ = game()
        visits = [i for i, line in enumerate(lines) if line == "expect-screen next"]
        counts = {}
        for n in (7, 8, 15, 16, 39, 40, 48, 50):
            # up to the end of the results visit after question n
            run = run_game(lines[:visits[n - 1] + 2])
            self.assert_ok(run)
            counts[n] = run.stderr.count(ADS_SHOW)
        self.assertEqual(counts, {7: 0, 8: 1, 15: 1, 16: 2, 39: 4, 40: 5, 48: 5, 50: 5})


RATE = 44100  # the mixer opens 44100 Hz, 16-bit signed, stereo; the disk driver keeps it
WINDOW_MS = 10


def envelope(raw):
    """RMS of each 10 ms of interleaved stereo S16 samples, as a fraction of full scale."""
    samples = array.array("h", raw)
    step = RATE * WINDOW_MS // 1000 * 2
    out = []
    for i in range(0, len(samples) - step + 1, step):
        part = samples[i:i + step]
        out.append((sum(v * v for v in part) / len(part)) ** 0.5 / 32768)
    return out


def decoded(sound):
    """The sound file at full volume, decoded as the mixer would play it."""
    raw = subprocess.run(["sox", str(Path(kestrand_e2e.SOURCE_DIR) / "assets" / sound), "-t", "raw",
                          "-r", str(RATE), "-c", "2", "-b", "16", "-e", "signed", "-"],
                         capture_output=True, check=True).stdout
    return envelope(raw)


def onsets(env, threshold):
    """Start indices of the runs of windows above `threshold`."""
    starts, above = [], False
    for i, level in enumerate(env):
        if level > threshold and not above:
            starts.append(i)
        above = level > threshold
    return starts


def mean(values):
    values = list(values)
    return sum(values) / len(values)


@unittest.skipUnless(shutil.which("sox"), "sox decodes the reference sounds")
class CheerSound(unittest.TestCase):
    """The mixed output through SDL's disk audio driver, at real-time pace."""

    def test_cheer_starts_100ms_after_entry_at_a_fifth_of_full_volume_and_is_cut_on_leaving(self):
        q = bank()
        lost = q[2]
        script = [
            "tap start",
            f"tap answer{q[0]['correctAnswer']}",  # a first visit loads the pictures
            "wait 1000", "tap nextButton",
            "wait 500",
            f"tap answer{q[1]['correctAnswer']}",  # its click marks the entry
            "expect-screen next", "wait 1100",
            "tap nextButton",  # while the cheer still plays
            "expect-screen ques3", "wait 1500",
            f"tap answer{wrong_slot(lost)}", "wait 300", "tap hint", "wait 300",
            f"tap answer{lost['correctAnswer']}",
            "expect-screen next", "wait 1500",
        ]
        out = Path(tempfile.mkdtemp(prefix="kestrand-audio-")) / "mixed.raw"
        # A small window keeps drawing cheap, so game time keeps pace with the sound device.
        run = run_game(script, args=("--window", "450x800"), time_scale="1",
                       env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(out)})
        self.assertEqual(run.returncode, 0, "\n".join(run.stderr[-15:]))
        env = envelope(out.read_bytes())
        click, cheer = decoded("click.mp3"), decoded("cheers.mp3")
        click_peak = max(range(len(click)), key=click.__getitem__)
        loud = max(click) / 2  # clicks at full volume stand far above a cheer at 0.2
        peaks = [i + max(range(6), key=lambda k: env[i + k]) for i in onsets(env, loud)]
        self.assertEqual(len(peaks), 8, "start, answer, Next, answer, Next, wrong, hint, right")
        entry = peaks[3] - click_peak  # the answer's touch-down; its release enters "next"
        leave = peaks[4] - click_peak  # Next's touch-down; the screen exits 250 ms later

        # Where the recorded cheer matches the decoded one best, from 0 to 600 ms after entry.
        span = range(2, 70)
        fade = [1 - k * WINDOW_MS / 4000 for k in range(len(cheer))]

        def mismatch(lag):
            gain = (sum(env[lag + k] * cheer[k] * fade[k] for k in span)
                    / sum((cheer[k] * fade[k]) ** 2 for k in span))
            return sum((env[lag + k] - gain * cheer[k] * fade[k]) ** 2 for k in span), gain

        lag = min(range(entry, entry + 60), key=lambda start: mismatch(start)[0])
        delay_ms = (lag - entry) * WINDOW_MS
        self.assertGreaterEqual(delay_ms, 70)
        self.assertLessEqual(delay_ms, 250, "100 ms, a frame and a mixer buffer at most")
        self.assertAlmostEqual(mismatch(lag)[1], 0.2, delta=0.04)

        played = range(leave - 30, leave - 6)
        self.assertGreater(mean(env[k] for k in played), 0.008, "still playing before Next")
        after = range(leave + 45, leave + 100)
        uncut = mean(0.2 * cheer[k - lag] * fade[k - lag] for k in after)
        self.assertGreater(uncut, 0.01)
        self.assertLess(mean(env[k] for k in after), uncut / 5, "cut when the screen was left")

        silence = env[peaks[7] + 10:peaks[7] + 140]
        self.assertLess(max(silence), 0.003, "a question that does not count plays no cheer")


def tree_nodes(tree, name):
    found = [n for n in nodes(tree) if n["name"] == name]
    return found[0] if found else None


class Layout(unittest.TestCase):
    """Where things land on the shortest and the tallest content areas."""

    def layout_runs(self, height):
        """A game of fifty right answers (the longest graded message), and a short one whose
        second question is lost (a quip)."""
        window = ("--window", f"800x{height}")
        lines = ["tap start"]
        for entry in bank():
            lines += [f"tap answer{entry['correctAnswer']}", "wait 1000"]
            if entry["number"] == 1:
                lines += ["dump visit1.json", f"screenshot results-{height}.png"]
            lines.append("tap nextButton")
        lines += ["dump final.json", "wait 4000", "dump answers.json",
                  f"screenshot final-{height}.png", "tap text:no", "dump review.json",
                  f"screenshot review-{height}.png"]
        whole = run_game(lines, args=window)
        self.assertEqual(whole.returncode, 0, "\n".join(whole.stderr[-15:]))
        second = bank()[1]
        short = run_game(lines[:lines.index("tap nextButton") + 1] + [f"tap answer{wrong_slot(second)}", "tap hint",
                                      f"tap answer{second['correctAnswer']}", "wait 1000",
                                      "dump visit2.json", f"screenshot quip-{height}.png"],
                         args=window)
        self.assertEqual(short.returncode, 0, "\n".join(short.stderr[-15:]))
        return whole, short

    def box(self, node):
        b = node["bounds"]
        return b["x"], b["y"], b["x"] + b["w"], b["y"] + b["h"]

    def assert_inside(self, inner, outer, what):
        x0, y0, x1, y1 = self.box(inner)
        X0, Y0, X1, Y1 = self.box(outer)
        self.assertTrue(X0 <= x0 and Y0 <= y0 and x1 <= X1 and y1 <= Y1,
                        f"{what}: {inner['bounds']} outside {outer['bounds']}")

    def test_results_and_panels_fit_from_800x1200_to_800x1600(self):
        for height in (1200, 1600):
            with self.subTest(height=height):
                run, short = self.layout_runs(height)
                w, h = 800, height
                for tree, message in ((run.dump("visit1.json"), "cheerText"),
                                      (short.dump("visit2.json"), "quipText")):
                    said, score = tree_nodes(tree, message), tree_nodes(tree, "scoreText")
                    nxt = tree_nodes(tree, "nextButton")
                    self.assertIsNotNone(said, message)
                    sx0, sy0, sx1, sy1 = self.box(said)
                    self.assertAlmostEqual((sx0 + sx1) / 2, w / 2, delta=2)
                    self.assertLess(sy1, h / 2, "in the upper half")
                    self.assertLess(sy1, self.box(score)[1], "above the score")
                    self.assertGreaterEqual(sx0, 0)
                    self.assertLessEqual(sx1, w)
                    nx0, ny0, nx1, ny1 = self.box(nxt)
                    self.assertAlmostEqual((nx0 + nx1) / 2, w / 2, delta=1)
                    self.assertGreater(ny0, h - 250, "near the bottom edge")
                    self.assertLessEqual(ny1, h - 20)

                for dump, group in (("final.json", "result_group"), ("review.json", "reward_group")):
                    panel = tree_nodes(run.dump(dump), group)
                    self.assertIsNotNone(panel, dump)
                    backdrop = panel["children"][0]
                    self.assertEqual(backdrop["type"], "rect")
                    texts = [c for c in panel["children"] if c["type"] == "text"]
                    for text in texts:
                        self.assert_inside(text, backdrop, text["text"][:20])
                    tops = [self.box(t)[1] for t in texts]
                    self.assertEqual(tops, sorted(tops), "top-down as listed")
                    for upper, lower in zip(texts, texts[1:]):
                        # Line boxes may share some of their leading, no more.
                        self.assertLessEqual(self.box(upper)[3] - self.box(lower)[1], 13)

                tree = run.dump("answers.json")
                panel = tree_nodes(tree, "result_group")
                backdrop = panel["children"][0]
                sponsor = [c for c in panel["children"] if c["type"] == "text"][3]
                yes, no = tree_nodes(tree, "yes"), tree_nodes(tree, "no")
                self.assertLessEqual(self.box(sponsor)[3], self.box(yes)[1])
                self.assertLessEqual(self.box(yes)[3], self.box(no)[1])
                self.assert_inside(no, backdrop, "no")


if __name__ == "__main__":
    kestrand_e2e.main()
