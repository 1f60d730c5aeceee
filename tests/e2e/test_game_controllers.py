"""Game controllers through SDL's virtual joystick (no device needed): a pad plugged in while the
game runs moves the focus and presses the same controls as the keyboard, rumbles on a wrong
answer unless the sound is off, and stops when it is pulled out."""
import unittest

import kestrand_e2e as e2e
from kestrand_e2e import bank, one_to_fifty, run_game

RUMBLE = "kestrand: drive: pad rumbles (32768, 32768)"
SPONSOR = ("Thank you for playing. If you enjoyed my trivia game, can you please help out by "
           "downloading and playing a free game from our sponsor pool. It really makes a "
           "difference!")
REVIEW = ("Thank you for playing. If you enjoyed my trivia game, please leave a nice review in the "
          "Google Play store.")


def pick(slot, how="dpdown"):
    """The focus ring walked down to answer `slot` from none (the first press takes the first
    control, the top answer), then A."""
    move = "pad stick down" if how == "stick" else "pad dpdown"
    return [move] * slot + ["pad a"]


def wrong_slot(entry):
    return next(s for s in range(1, 5) if s != entry["correctAnswer"])


def whole_game():
    """Fifty questions by pad alone: most answered, one skipped (X), one lost then re-opened by a
    hint (right shoulder), one with a removal (Y), answers reached by the D-pad and the stick."""
    lines = ["expect-screen start", "pad attach", "pad a", "expect-screen ques1"]
    count = 0
    for entry in bank():
        n, right = entry["number"], entry["correctAnswer"]
        lines.append(f"expect-screen ques{n}")
        if n == 2:
            lines += ["pad x"]  # skip: counts, no wrong answer
            count += 1
        elif n == 3:
            lines += pick(wrong_slot(entry)) + ["expect-text Incorrect Answer!",
                                                "pad rightshoulder", "expect-no-text Incorrect Answer!"]
            lines += pick(right)
        elif n == 4:
            lines += ["pad y", "expect-no-text " + entry["answers"][entry["removedAnswer"] - 1]]
            lines += pick(right)
            count += 1
        else:
            lines += pick(right, "stick" if n % 2 else "dpdown")
            count += 1
        lines += ["expect-screen next", f"expect-text {count} /50 Correct"]
        # Start pressed while Next slides in ends the slide and presses it, or once it is in.
        lines += ["pad start"] if n % 3 == 0 else ["wait 1000", "pad start"]
    lines += ["expect-text Final Score", f"expect-text {count} /50 Correct", "wait 4200",
              "pad a", f"expect-text {REVIEW}", "pad a", "expect-no-text " + REVIEW,
              "expect-screen start", "pad detach", "pad attach", "pad a", "expect-screen ques1"]
    return lines, count


class GameControllers(unittest.TestCase):
    def test_a_whole_game_played_with_a_pad_plugged_in_at_the_title(self):
        lines, count = whole_game()
        self.assertEqual(count, 49)
        run = run_game(lines)
        self.assertEqual(run.returncode, 0, "\n".join(run.stderr[-15:]))
        self.assertEqual(run.stdout, ["nil", "nil", "nil", "5", "5", "5"] + one_to_fifty() * 2)
        self.assertEqual(run.stderr.count(RUMBLE), 1, "one wrong answer, one rumble")
        self.assertEqual(run.stderr.count("kestrand: ads show"), 6, "five and one for A on yes")

    def test_b_is_escape_it_quits_on_the_title_only(self):
        run = run_game(["pad attach", "pad a", "expect-screen ques1", "pad b", "wait 200",
                        "expect-screen ques1", "goto start", "pad b", "wait 200",
                        "expect-screen never-reached"])
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_no_rumble_with_the_sound_off(self):
        entry = bank()[0]
        for args, rumbles in (((), 1), (("--mute",), 0)):
            with self.subTest(args=args):
                run = run_game(["pad attach", "pad a"] + pick(wrong_slot(entry)) +
                               ["expect-text Incorrect Answer!"], args=args)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stderr.count(RUMBLE), rumbles)

    def test_a_joystick_sdl_cannot_map_is_a_controller_by_sdl_gamecontrollerconfig(self):
        # Unmapped, a plain joystick does nothing; mapped with A and B swapped, its button 1
        # (SDL's B) is A, which presses Start.
        plain = run_game(["pad attach joystick", "pad b", "wait 500", "expect-screen start"])
        self.assertEqual(plain.returncode, 0, plain.stderr)
        guid = next(d for d in plain.diagnostics() if "GUID" in d).split()[-1]
        self.assertRegex(guid, r"^[0-9a-f]{32}$")
        mapping = f"{guid},Swapped pad,a:b1,b:b0,start:b6,platform:Linux,"
        mapped = run_game(["pad attach joystick", "pad b", "expect-screen ques1"],
                          env={"SDL_GAMECONTROLLERCONFIG": mapping})
        self.assertEqual(mapped.returncode, 0, mapped.stderr)

    def test_pad_lines_that_cannot_be_carried_out_fail(self):
        for script, what in ((["pad a"], "no pad is attached"),
                             (["pad attach", "pad attach"], "already attached"),
                             (["pad attach", "pad jump"], 'no pad button "jump"'),
                             (["pad attach", "pad stick sideways"], "no stick direction")):
            with self.subTest(script=script):
                run = run_game(script)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertTrue(any(what in d for d in run.diagnostics()), run.stderr)


if __name__ == "__main__":
    e2e.main()
