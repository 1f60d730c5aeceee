"""Quiz play through the real binary: answers, the wrong-answer overlay, the lifelines, the
out-of-lifelines prompt and the reload screen."""
import unittest

import kestrand_e2e as e2e
from kestrand_e2e import one_to_fifty, run_game

MESSAGE = "You are down to Zero!  Start Again?..."


def nodes(dump):
    """Every node of a dump, in draw order (bottom-up), with the layer it lies in."""
    found = []

    def walk(node, layer):
        found.append((layer, node))
        for child in node["children"] or []:
            walk(child, layer)

    for index, layer in enumerate(dump["layers"]):
        walk(layer, index)
    return [node for _, node in found]


def named(dump, name):
    matches = [n for n in nodes(dump) if n["name"] == name]
    return matches[-1] if matches else None


def texts(dump):
    return [n["text"] for n in nodes(dump) if n["type"] == "text" and n["visible"]]


def order(dump, node):
    return next(i for i, n in enumerate(nodes(dump)) if n is node)


def centre_y(node):
    return node["bounds"]["y"] + node["bounds"]["h"] / 2


def content_height(dump):
    return nodes(dump)[1]["bounds"]["h"]  # the background fills the content area


def box(name, value):
    return '{"%s":%d}\n' % (name, value)


def entry(number):
    return e2e.bank()[number - 1]


def slot_other_than(*slots):
    return next(k for k in (1, 2, 3, 4) if k not in slots)


class AnswersAndLifelines(unittest.TestCase):
    def test_a_wrong_answer_then_remove_hint_and_the_right_answer(self):
        q = entry(1)
        right, removed = q["correctAnswer"], q["removedAnswer"]
        wrong = removed  # remove then takes the red one away
        run = run_game([
            "tap start", "expect-screen ques1",
            f"down answer{wrong}", "dump down.json", f"up answer{wrong}",
            "expect-text Incorrect Answer!", "dump lost.json",
            "down remove", "expect-no-text Incorrect Answer!", "dump removed.json",
            "down hint", f"expect-text {q['hintText']}", "dump hinted.json",
            f"down answer{right}", "dump right.json", f"up answer{right}",
            "expect-screen next",
        ])
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertNotIn("buy now", run.stdout)

        down = run.dump("down.json")
        self.assertEqual(named(down, f"answer{wrong}")["tint"], [1, 0, 0, 1])

        lost = run.dump("lost.json")
        shade = named(lost, "shade")
        h = content_height(lost)
        self.assertEqual(shade["bounds"], {"x": 50, "y": 20, "w": 700, "h": h - 40})
        self.assertAlmostEqual(shade["alpha"], 0.7, places=5)
        incorrect = next(n for n in nodes(lost) if n["text"] == "Incorrect Answer!")
        self.assertGreater(centre_y(incorrect), h / 2)
        for name in ("answer1", "answer2", "answer3", "answer4"):
            self.assertFalse(named(lost, name)["enabled"], name)
            self.assertLess(order(lost, named(lost, name)), order(lost, shade), name)
        for name in ("skip", "remove", "hint", "skipNumberText", "removeNumberText",
                     "hintNumberText"):
            self.assertGreater(order(lost, named(lost, name)), order(lost, shade), name)

        removed_dump = run.dump("removed.json")
        self.assertIsNone(named(removed_dump, f"answer{removed}"))
        self.assertIsNone(named(removed_dump, f"answer{removed}Text"))
        self.assertIsNone(named(removed_dump, "shade"))
        self.assertIsNone(named(removed_dump, "remove"))
        for k in (1, 2, 3, 4):
            if k != removed:
                self.assertTrue(named(removed_dump, f"answer{k}")["enabled"], k)
        self.assertEqual(named(removed_dump, "removeNumberText")["text"], "9")

        hinted = run.dump("hinted.json")
        hint = next(n for n in nodes(hinted) if n["text"] == q["hintText"])
        self.assertAlmostEqual(centre_y(hint), h / 4 + q["hintOffsetY"], delta=1)
        self.assertEqual(hint["size"], 40)
        self.assertEqual(named(hinted, "hintNumberText")["text"], "49")
        self.assertIsNone(named(hinted, "hint"))

        self.assertEqual(named(run.dump("right.json"), f"answer{right}")["tint"], [0, 1, 0, 1])
        self.assertEqual(run.box("skips"), box("skips", 5), "untouched")
        self.assertEqual(run.box("removes"), box("removes", 9))
        self.assertEqual(run.box("hints"), box("hints", 49))

    def test_skip_goes_on_and_saves_only_its_box(self):
        run = run_game(["tap start", "down skip", "expect-screen next"])
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.box("skips"), box("skips", 9))
        self.assertEqual(run.box("removes"), box("removes", 5))
        self.assertEqual(run.box("hints"), box("hints", 5))

    def test_every_visit_starts_afresh_also_in_a_later_game(self):
        q = entry(1)
        wrong = slot_other_than(q["correctAnswer"], q["removedAnswer"])
        run = run_game([
            "tap start", f"tap answer{wrong}", "down hint",
            f"tap answer{slot_other_than(q['correctAnswer'], q['removedAnswer'], wrong)}",
            "expect-text Incorrect Answer!",
            "goto start", "tap start", "expect-screen ques1", "dump again.json",
        ])
        self.assertEqual(run.returncode, 0, run.stderr)
        again = run.dump("again.json")
        for k in (1, 2, 3, 4):
            answer = named(again, f"answer{k}")
            self.assertTrue(answer["enabled"], k)
            self.assertEqual(answer["tint"], [1, 1, 1, 1], k)
        for name in ("skip", "remove", "hint"):
            self.assertIsNotNone(named(again, name), name)
        self.assertIsNone(named(again, "shade"))
        self.assertNotIn(q["hintText"], texts(again))
        self.assertEqual([named(again, n)["text"] for n in
                          ("skipNumberText", "removeNumberText", "hintNumberText")],
                         ["10", "10", "50"])


class OutOfLifelines(unittest.TestCase):
    def test_skip_and_remove_at_zero_open_the_prompt_and_play_starts_again(self):
        # Ten questions, each with a remove and a skip, bring both counters to zero.
        script = ["tap start"]
        for number in range(1, 11):
            script += [f"expect-screen ques{number}", "down remove", "down skip",
                       "expect-screen next", "wait 1100", "tap nextButton"]
        script += [
            "expect-screen ques11", "expect-text 0",
            "down skip", "up skip", f"expect-text {MESSAGE}", "dump prompt.json",
            "tap answer3", "tap hint", "tap 5,5", "expect-screen ques11",
            "tap text:Cancel", f"expect-no-text {MESSAGE}", "dump cancelled.json",
            "down remove", "up remove", f"expect-text {MESSAGE}",
            "tap text:Play", "expect-screen start", f"expect-no-text {MESSAGE}",
            "tap start", "expect-screen ques1", "dump fresh.json",
        ]
        run = run_game(script)
        self.assertEqual(run.returncode, 0, run.stderr)
        start = ["nil", "nil", "nil", "5", "5", "5"] + one_to_fifty()
        self.assertEqual(run.stdout, start + ["buy now", "buy now"] + one_to_fifty())

        prompt = run.dump("prompt.json")
        self.assertEqual(len(prompt["layers"]), 2, "a layer above the screen")
        layer = nodes({"layers": prompt["layers"][1:]})
        message = next(n for n in layer if n["text"] == MESSAGE)
        self.assertEqual((message["font"], message["size"]), ("marker felt", 62))
        self.assertEqual(sum(n["text"] == MESSAGE for n in nodes(prompt)), 1)
        for name in ("answer1", "answer2", "answer3", "answer4"):
            self.assertFalse(named(prompt, name)["enabled"], name)

        cancelled = run.dump("cancelled.json")
        self.assertEqual(len(cancelled["layers"]), 1)
        for k in (1, 2, 3, 4):
            self.assertTrue(named(cancelled, f"answer{k}")["enabled"], k)
        self.assertEqual(named(cancelled, "skipNumberText")["text"], "0")
        self.assertEqual(named(cancelled, "hintNumberText")["text"], "50", "hint was blocked")

        for name in ("skips", "removes", "hints"):
            self.assertEqual(run.box(name), box(name, 5), name)
        fresh = run.dump("fresh.json")
        self.assertEqual([named(fresh, n)["text"] for n in
                          ("skipNumberText", "removeNumberText", "hintNumberText")],
                         ["10", "10", "50"])


class ReloadScreen(unittest.TestCase):
    def test_level_seven_reopens_a_fresh_question_seven(self):
        q = entry(7)
        wrong = slot_other_than(q["correctAnswer"])
        run = run_game([
            "tap start", "goto ques7", f"tap answer{wrong}", "down remove",
            "goto sceneRestart", "expect-text Loading...", "wait 350",
            "expect-screen sceneRestart", "dump waiting.json",
            "wait 200", "expect-screen ques7", "dump reopened.json",
        ])
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout[-1], "restart")
        self.assertEqual(run.stdout.count("restart"), 1)
        self.assertEqual(run.dump("waiting.json")["screen"], "sceneRestart")
        reopened = run.dump("reopened.json")
        for k in (1, 2, 3, 4):
            self.assertTrue(named(reopened, f"answer{k}")["enabled"], k)
        for name in ("skip", "remove", "hint"):
            self.assertIsNotNone(named(reopened, name), name)
        self.assertIsNone(named(reopened, "shade"))
        self.assertEqual(named(reopened, "removeNumberText")["text"], "9", "as they stand")
        self.assertIn("7/50", texts(reopened))

    def test_without_a_level_it_cannot_be_driven_to(self):
        # It would stay on "Loading..." for ever, so automation is refused instead.
        run = run_game(["goto sceneRestart", "wait 1000", "expect-screen sceneRestart"])
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn('drive line 1: cannot go to "sceneRestart" now', run.stderr[-1])
        self.assertNotIn("restart", run.stdout)


if __name__ == "__main__":
    e2e.main()
