"""Signals that ask the game to end: each takes the quit path (exit status 0, every save whole,
no temporary file left), at a random moment of a run that saves all the time."""
import random
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import kestrand_e2e as e2e


def saving_script():
    # A skip and a removal on each of ten questions: two saves a question, ten times faster than
    # play, then a long wait.
    script = ["tap start"]
    for number in range(1, 11):
        script += [f"expect-screen ques{number}", "down remove", "down skip",
                   "expect-screen next", "wait 1100", "tap nextButton"]
    return "\n".join(script + ["wait 600000"]) + "\n"


class QuitSignals(unittest.TestCase):
    def run_until(self, sig, after_s):
        work = Path(tempfile.mkdtemp(prefix="kestrand-signal-"))
        (work / "script.txt").write_text(saving_script())
        data = work / "data"
        game = subprocess.Popen(
            [e2e.BINARY, "--headless", "--data-dir", str(data), "--drive",
             str(work / "script.txt"), "--time-scale", "10"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # From the first console line on: the game has started and its handlers are in place
        # (a signal before that ends it as any program's would, with nothing begun to save).
        first = game.stdout.readline()
        time.sleep(after_s)
        self.assertIsNone(game.poll(), "the run was still going when the signal came")
        game.send_signal(sig)
        out, err = game.communicate(timeout=e2e.HANG_GUARD_SECONDS)
        out = first + out
        return game.returncode, out, err, data

    def test_hang_up_terminate_and_interrupt_end_through_the_quit_path(self):
        seed = random.randrange(1 << 30)
        chosen = random.Random(seed)
        for sig in (signal.SIGHUP, signal.SIGTERM, signal.SIGINT):
            for attempt in range(6):
                after = chosen.uniform(0.0, 1.4)  # ten questions take about 1.6 s
                with self.subTest(signal=sig.name, after=round(after, 3), seed=seed):
                    status, out, err, data = self.run_until(sig, after)
                    self.assertEqual(status, 0, err)
                    leftovers = sorted(p.name for p in data.glob("*.tmp")) if data.exists() else []
                    self.assertEqual(leftovers, [], err)
                    for line in err.splitlines():
                        self.assertTrue(line.startswith("kestrand: ") and len(line) > 10, line)
                    for name in ("skips", "removes"):
                        box = data / f"{name}.json"
                        if box.exists():
                            self.assertRegex(box.read_text(), r'^\{"%s":\d+\}\n$' % name)

    def test_an_ignored_hang_up_stays_ignored(self):
        work = Path(tempfile.mkdtemp(prefix="kestrand-signal-"))
        (work / "script.txt").write_text("wait 1500\n")
        game = subprocess.Popen(
            ["sh", "-c", 'trap "" HUP; exec "$0" "$@"', e2e.BINARY, "--headless", "--data-dir",
             str(work / "data"), "--drive", str(work / "script.txt")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(0.5)
        game.send_signal(signal.SIGHUP)
        started = time.monotonic()
        game.communicate(timeout=e2e.HANG_GUARD_SECONDS)
        self.assertEqual(game.returncode, 0)
        self.assertGreater(time.monotonic() - started, 0.5, "it ran on to the script's end")


if __name__ == "__main__":
    e2e.main()
