"""Sound across a minimise and with --mute, heard through SDL's disk audio driver at real-time
pace (alone: other tests running beside it would slow the game clock against the sound)."""
import array
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import bank, run_game


def wrong_slot(entry):
    return next(s for s in range(1, 5) if s not in (entry["correctAnswer"],
                                                   entry["removedAnswer"]))


RATE = 44100  # the mixer's output, kept by SDL's disk driver: 16-bit signed stereo
WINDOW_MS = 10


def envelope(raw):
    """RMS of each 10 ms of interleaved stereo S16 samples, as a fraction of full scale."""
    samples = array.array("h", raw)
    step = RATE * WINDOW_MS // 1000 * 2
    return [(sum(v * v for v in samples[i:i + step]) / step) ** 0.5 / 32768
            for i in range(0, len(samples) - step + 1, step)]


def decoded_cheer():
    raw = subprocess.run(["sox", str(Path(e2e.SOURCE_DIR) / "assets" / "cheers.mp3"), "-t",
                          "raw", "-r", str(RATE), "-c", "2", "-b", "16", "-e", "signed", "-"],
                         capture_output=True, check=True).stdout
    return envelope(raw)


def mixed(script, args=()):
    out = Path(tempfile.mkdtemp(prefix="kestrand-audio-")) / "mixed.raw"
    run = run_game(script, args=("--window", "450x800", *args), time_scale="1",
                   env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(out)})
    return run, envelope(out.read_bytes())


def cheer_game(middle):
    """A lost question (a quip, no cheer) that loads the pictures, then a right answer whose
    cheer plays while `middle` runs."""
    q = bank()
    return ["key Return", f"key {wrong_slot(q[0])}", "key h", f"key {q[0]['correctAnswer']}",
            "wait 1000", "key Return", "wait 500", f"key {q[1]['correctAnswer']}",
            "expect-screen next", *middle]


@unittest.skipUnless(shutil.which("sox"), "sox decodes the reference cheer")
class SoundWhilePausedOrMuted(unittest.TestCase):
    def test_the_cheer_stands_still_while_minimised_and_goes_on_from_the_same_point(self):
        run, env = mixed(cheer_game(["wait 1000", "window minimise", "wait 3000",
                                     "window restore", "wait 3800"]))
        self.assertEqual(run.returncode, 0, run.stderr)
        cheer = decoded_cheer()
        fade = [1 - k * WINDOW_MS / 4000 for k in range(len(cheer))]
        expected = [0.2 * c * f for c, f in zip(cheer, fade)]
        quiet = 0.002
        # The gap: the longest run of silence after the cheer began.
        loud = [i for i, v in enumerate(env) if v > 0.01]
        self.assertTrue(loud, "the cheer was heard")
        runs, begin = [], None
        for i, v in enumerate(env):
            if v < quiet and begin is None:
                begin = i
            elif v >= quiet and begin is not None:
                runs.append((begin, i))
                begin = None
        gaps = [(a, b) for a, b in runs if a > loud[0]]
        self.assertTrue(gaps)
        a, b = max(gaps, key=lambda r: r[1] - r[0])
        self.assertAlmostEqual((b - a) * WINDOW_MS, 3000, delta=200, msg="silent while minimised")

        def mismatch(lag, span):
            pairs = [(env[lag + k], expected[k]) for k in span if 0 <= lag + k < len(env)]
            return sum((x - y) ** 2 for x, y in pairs) / len(pairs)

        # Before the minimise: where the cheer began. After: the same cheer, 3 s later.
        lag = min(range(0, a), key=lambda s: mismatch(s, range(5, 60)))
        played = a - lag
        after = range(played + 5, min(played + 150, len(expected)))
        shift = min(range(lag + 2500 // WINDOW_MS, lag + 3500 // WINDOW_MS),
                    key=lambda s: mismatch(s, after))
        self.assertAlmostEqual((shift - lag) * WINDOW_MS, 3000, delta=120,
                               msg="it goes on from where it stood")
        level = sum(env[shift + k] for k in after) / sum(expected[k] for k in after)
        self.assertAlmostEqual(level, 1, delta=0.25, msg="at the level its fade had reached")

    def test_muted_from_the_start_nothing_sounds_yet_the_game_plays_on(self):
        run, env = mixed(cheer_game(["wait 1500"]), args=("--mute",))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertGreater(len(env), 100)
        self.assertLess(max(env), 0.0005)


if __name__ == "__main__":
    e2e.main()
