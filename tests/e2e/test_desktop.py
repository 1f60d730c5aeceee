"""At home on a desktop, through the real binary: the command line, whole games by keyboard
alone, keys that reach only what a finger could, mute, and the pause while minimised."""
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import bank, run_game

FIRST_LAUNCH = ["nil", "nil", "nil", "5", "5", "5"]
OPTIONS = ("--data-dir", "--assets", "--bank", "--window", "--headless", "--mute", "--seed",
           "--platform", "--drive", "--time-scale", "--check-bank", "--version", "--help")


def run_binary(*args):
    return subprocess.run([e2e.BINARY, *args], capture_output=True, text=True,
                          timeout=e2e.HANG_GUARD_SECONDS, stdin=subprocess.DEVNULL)


def walk(node):
    yield node
    for child in node.get("children") or []:
        yield from walk(child)


def find(tree, name):
    found = [n for layer in tree["layers"] for n in walk(layer) if n["name"] == name]
    return found[-1] if found else None


def wrong_slot(entry):
    return next(s for s in range(1, 5) if s not in (entry["correctAnswer"],
                                                   entry["removedAnswer"]))


class CommandLine(unittest.TestCase):
    def test_version_is_printed_on_standard_output(self):
        done = run_binary("--version")
        self.assertEqual((done.returncode, done.stdout, done.stderr),
                         (0, "Kestrand Trivia 1.1\n", ""))

    def test_help_explains_every_option_on_standard_output(self):
        for flag in ("--help", "-h"):
            done = run_binary(flag)
            self.assertEqual((done.returncode, done.stderr), (0, ""), flag)
            lines = done.stdout.splitlines()
            for option in OPTIONS:
                line = next((l for l in lines if l.lstrip().startswith(option + " ")), None)
                self.assertIsNotNone(line, option)
                self.assertGreater(len(line.split()), 3, f"{option} is explained")

    def test_bad_and_unknown_options_exit_2_with_the_usage_on_stderr(self):
        for args in (["--nope"], ["--nope=1"], ["--headless=yes"], ["--window=12"],
                     ["--seed"], ["-v"]):
            done = run_binary(*args)
            self.assertEqual(done.returncode, 2, args)
            self.assertEqual(done.stdout, "", args)
            self.assertTrue(done.stderr.startswith("kestrand: "), args)
            self.assertIn("usage: kestrand", done.stderr, args)

    def test_values_after_an_equals_sign_work_as_after_a_space(self):
        work = Path(tempfile.mkdtemp(prefix="kestrand-equals-"))
        (work / "script.txt").write_text("tap start\nexpect-screen ques1\nscreenshot q.png\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        done = subprocess.run(
            [e2e.BINARY, "--headless", f"--data-dir={work / 'data'}", "--drive=script.txt",
             "--time-scale=0", "--window=540x960", "--seed=7", "--platform=Android"],
            cwd=work, env=env, capture_output=True, text=True, timeout=e2e.HANG_GUARD_SECONDS,
            stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.splitlines()[:6], FIRST_LAUNCH)
        self.assertEqual(sorted(p.name for p in (work / "data").iterdir()),
                         ["hints.json", "removes.json", "skips.json"])
        png = (work / "q.png").read_bytes()
        self.assertEqual(int.from_bytes(png[16:20], "big"), 540)
        # The Android advertising id: --platform=Android was taken.
        self.assertIn("kestrand: ads init vungle 5f3c2a9b8e1d4c7a6b0e9f21", done.stderr)


# Ten clean skips from question 1: the game's skips are spent when question 11 shows.
SKIP_TEN = [line for n in range(1, 11) for line in
            (f"expect-screen ques{n}", "key s", "expect-screen next", "wait 1000", "key Return")]


def touch_and_keys(steps):
    """The same game twice: each step is (touch line, key line) or one line for both."""
    touch, keys = [], []
    for step in steps:
        a, b = step if isinstance(step, tuple) else (step, step)
        touch.append(a)
        keys.append(b)
    return touch, keys


def whole_game_steps():
    """Fifty questions with right answers, wrong ones, every lifeline and both panels."""
    steps = [("tap start", "key Return")]
    for entry in bank():
        n, right = entry["number"], entry["correctAnswer"]
        steps.append(f"expect-screen ques{n}")
        if n % 5 == 0:
            steps.append(("tap skip", "key S"))
        elif n % 7 == 0:
            steps += [(f"tap answer{wrong_slot(entry)}", f"key {wrong_slot(entry)}"),
                      "expect-text Incorrect Answer!", ("tap remove", "key r"),
                      ("tap hint", "key H"), (f"tap answer{right}", f"key Keypad {right}")]
        else:
            steps.append((f"tap answer{right}", f"key {right}"))
        steps += ["expect-screen next", f"dump visit{n}.json", "wait 1000",
                  ("tap nextButton", "key Space" if n % 2 else "key Return")]
    steps += ["expect-text Final Score", "wait 4100", "dump final.json",
              ("tap yes", "key Return"), ("tap No", "key Keypad Enter"),
              "expect-screen start", "dump title.json"]
    return steps


class KeyboardPlay(unittest.TestCase):
    def test_a_whole_game_by_keyboard_ends_exactly_as_by_touch(self):
        touch, keys = touch_and_keys(whole_game_steps())
        by_touch, by_keys = run_game(touch), run_game(keys)
        self.assertEqual(by_touch.returncode, 0, by_touch.stderr)
        self.assertEqual(by_keys.returncode, 0, by_keys.stderr)
        self.assertEqual(by_keys.stdout, by_touch.stdout)
        self.assertEqual(by_keys.stderr, by_touch.stderr)  # the ads too
        for box in ("skips", "removes", "hints"):
            self.assertEqual(by_keys.box(box), by_touch.box(box), box)
        for name in [f"visit{n}.json" for n in range(1, 51)] + ["final.json", "title.json"]:
            self.assertEqual(by_keys.dump(name), by_touch.dump(name), name)
        self.assertIn("kestrand: ads show", by_keys.stderr)

    def test_tab_and_arrows_reach_the_controls_and_enter_presses_the_one_focused(self):
        right = bank()[0]["correctAnswer"]
        # Reading order on a question: the four answers top down, then skip, remove, hint.
        run = run_game(["key Return", "expect-screen ques1", "screenshot plain.png",
                        "key Tab", "screenshot ring.png", "key Shift+Tab", "key Tab",
                        "key Down", "key Down", "key Down", "key Up", "key Up", "key Up",
                        *["key Down"] * (right - 1), "key Return",
                        "expect-screen next"],
                       args=("--window", "540x960"))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertNotEqual((run.work_dir / "plain.png").read_bytes(),
                            (run.work_dir / "ring.png").read_bytes(), "the ring is visible")
        for box in ("skips", "removes", "hints"):
            self.assertEqual(run.box(box), '{"%s":5}\n' % box, "no lifeline was pressed")
        # Tab from the last control comes round to the first: answer 1.
        first = "expect-screen next" if right == 1 else "expect-text Incorrect Answer!"
        wrapped = run_game(["key Return", *["key Tab"] * 8, "key Return", first])
        self.assertEqual(wrapped.returncode, 0, wrapped.stderr)
        # Left and right move along the lifelines: skip, remove, hint.
        sideways = run_game(["key Return", *["key Tab"] * 5, "key Right", "key Right",
                             "key Right", "key Left", "key Return"])
        self.assertEqual(sideways.returncode, 0, sideways.stderr)
        self.assertEqual(sideways.box("removes"), '{"removes":9}\n')
        self.assertEqual(sideways.box("skips"), '{"skips":5}\n')
        self.assertEqual(sideways.box("hints"), '{"hints":5}\n')

    def test_escape_closes_the_prompt_as_cancel_does_and_quits_only_on_the_title(self):
        right = bank()[10]["correctAnswer"]

        def run(close):
            return run_game(["expect-screen start", "key Return", *SKIP_TEN,
                             "expect-screen ques11", "key Escape", "expect-screen ques11",
                             "key s", "expect-text Cancel", *close, "expect-no-text Cancel",
                             "dump closed.json", f"key {right}", "expect-screen next",
                             "key Escape", "expect-screen next"])

        by_touch, by_escape, by_back = (run(["tap cancel"]), run(["key Escape"]),
                                        run(["key AC Back"]))
        for done in (by_touch, by_escape, by_back):
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stdout.count("buy now"), 1)
            self.assertEqual(done.stdout, by_touch.stdout)
            self.assertEqual(done.dump("closed.json"), by_touch.dump("closed.json"))
        # On the title screen Escape ends the game: the rest of the script never runs.
        quit = run_game(["key Escape", "expect-screen nowhere"])
        self.assertEqual(quit.returncode, 0, quit.stderr)
        ctrl_q = run_game(["key Return", "expect-screen ques1", "key Ctrl+Q",
                           "expect-screen nowhere"])
        self.assertEqual(ctrl_q.returncode, 0, ctrl_q.stderr)

    def test_keys_never_reach_a_control_a_touch_could_not(self):
        q = bank()[10]
        wrong = wrong_slot(q)
        run = run_game([
            "key Return", *SKIP_TEN, "expect-screen ques11",
            f"key {wrong}", "expect-text Incorrect Answer!",
            # Covered by the lost overlay, the answers are disabled: no key presses them.
            "key 1", "key 2", "key 3", "key 4", "key Keypad 1", "key Return",
            "expect-screen ques11", "dump lost.json",
            "key r", "dump removed.json",  # takes the removed answer (and the overlay) away
            f"key {q['removedAnswer']}", "expect-screen ques11",
            "key s", "expect-text Cancel",  # no skips left: the prompt opens
            # The prompt is modal: the lifelines and answers beneath it take no key.
            "key s", "key r", "key h", f"key {q['correctAnswer']}", "key Tab", "key Tab",
            "key Tab", "dump modal.json",
            "key Escape", "expect-no-text Cancel",
            f"key {q['correctAnswer']}", "expect-screen next",
            # Next slides in disabled: the focus ring cannot reach it yet, but its key ends the
            # slide at once and presses it.
            "key Tab", "key Tab", "expect-screen next", "key Return", "expect-screen ques12",
        ])
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.count("buy now"), 1, "no key got beneath the prompt")
        self.assertEqual(run.box("skips"), '{"skips":0}\n')
        self.assertEqual(run.box("removes"), '{"removes":9}\n', "one removal")
        self.assertEqual(run.box("hints"), '{"hints":5}\n', "as stored at the first launch")
        lost = run.dump("lost.json")
        for k in (1, 2, 3, 4):
            expected = [1, 0, 0, 1] if k == wrong else [1, 1, 1, 1]
            self.assertEqual(find(lost, f"answer{k}")["tint"], expected, k)
        self.assertIsNone(find(run.dump("removed.json"), f"answer{q['removedAnswer']}"))
        modal = run.dump("modal.json")
        self.assertEqual(modal["screen"], "ques11")
        self.assertIsNotNone(find(modal, "hint"), "the hint beneath was not pressed")


class Mute(unittest.TestCase):
    def test_mute_marks_the_title_toggles_with_m_and_is_kept_for_the_next_start(self):
        run = run_game(["dump muted.json", "key m", "dump sounding.json", "key M",
                        "dump again.json", "key Return", "expect-screen ques1",
                        "key m", "goto start", "dump unmuted.json"], args=("--mute",))
        self.assertEqual(run.returncode, 0, run.stderr)
        mark = find(run.dump("muted.json"), "muteMark")
        self.assertIsNotNone(mark)
        self.assertTrue(mark["visible"])
        self.assertEqual(mark["image"], "muted.png")
        self.assertIsNone(find(run.dump("sounding.json"), "muteMark"))
        self.assertIsNotNone(find(run.dump("again.json"), "muteMark"))
        self.assertIsNone(find(run.dump("unmuted.json"), "muteMark"), "M works off the title")
        self.assertEqual(run.box("settings"), '{"fullscreen":0,"mute":0}\n', "the last M")

        # --mute is for its run alone; M is kept, and the next start begins muted.
        plain = run_game(["dump title.json", "key m"], data_dir=run.data_dir)
        self.assertIsNone(find(plain.dump("title.json"), "muteMark"))
        self.assertEqual(plain.box("settings"), '{"fullscreen":0,"mute":1}\n')
        later = run_game(["dump title.json"], data_dir=run.data_dir)
        self.assertIsNotNone(find(later.dump("title.json"), "muteMark"))
        self.assertEqual(later.stdout[:3], ["5", "5", "5"], "the counters as they were")

    def test_a_bad_settings_file_falls_back_to_the_defaults_with_one_diagnostic(self):
        for content, said in (('{"mute":', "truncated"), ("[1]", "not an object"),
                              ('{"mute":7}', '"mute" holds 7, not 0 or 1'),
                              ('{"mute":1}\0x', "NUL byte")):
            with self.subTest(content=content):
                data = Path(tempfile.mkdtemp(prefix="kestrand-data-"))
                (data / "settings.json").write_text(content)
                run = run_game(["dump title.json"], data_dir=data)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertIsNone(find(run.dump("title.json"), "muteMark"), "sound on")
                lines = [d for d in run.diagnostics() if "settings.json" in d]
                self.assertEqual(len(lines), 1, run.stderr)
                self.assertIn(said, lines[0])
                self.assertEqual(run.stdout[:6], ["nil", "nil", "nil", "5", "5", "5"])


class Minimised(unittest.TestCase):
    def test_next_stands_where_it_was_and_arrives_on_schedule_after_a_minimise(self):
        q = bank()[0]
        run = run_game(["key Return", f"key {q['correctAnswer']}", "expect-screen next",
                        "wait 400", "dump before.json", "window minimise", "wait 3000",
                        "dump minimised.json", "window restore", "dump restored.json",
                        "wait 566", "dump early.json", "wait 34", "dump arrived.json",
                        "key Return", "expect-screen ques2"])
        self.assertEqual(run.returncode, 0, run.stderr)
        before = find(run.dump("before.json"), "nextButton")
        for name in ("minimised.json", "restored.json"):
            self.assertEqual(find(run.dump(name), "nextButton")["bounds"], before["bounds"], name)
        early = find(run.dump("early.json"), "nextButton")
        arrived = find(run.dump("arrived.json"), "nextButton")
        self.assertLess(early["bounds"]["x"], arrived["bounds"]["x"])
        self.assertFalse(early["enabled"])
        self.assertTrue(arrived["enabled"])
        centre = arrived["bounds"]["x"] + arrived["bounds"]["w"] / 2
        self.assertAlmostEqual(centre, 400, delta=0.5, msg="the middle of the 800-wide area")

    def test_keys_and_touches_do_nothing_while_minimised(self):
        q = bank()[0]
        run = run_game(["key Return", "window minimise", f"key {q['correctAnswer']}",
                        f"tap answer{q['correctAnswer']}", "wait 2000", "expect-screen ques1",
                        "window restore", f"key {q['correctAnswer']}", "expect-screen next"])
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_bad_window_lines_and_key_names_fail_their_line(self):
        for line in ("window shrink", "key NoSuchKey", "window"):
            run = run_game([line])
            self.assertEqual(run.returncode, 1, line)
            self.assertTrue(any(d.startswith("drive line 1: ") for d in run.diagnostics()),
                            run.stderr)


if __name__ == "__main__":
    e2e.main()
