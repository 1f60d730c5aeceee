"""The question bank through the real binary: --check-bank, --bank, and a bad bank at start."""
import copy
import json
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import run_game


def write_bank(questions):
    path = Path(tempfile.mkdtemp(prefix="kestrand-bank-")) / "bank.json"
    path.write_text(json.dumps({"questions": questions}, ensure_ascii=False, indent=2),
                    encoding="utf-8")
    return path


def check(path):
    return subprocess.run([e2e.BINARY, "--check-bank", str(path)], capture_output=True,
                          text=True, timeout=e2e.HANG_GUARD_SECONDS, stdin=subprocess.DEVNULL)


class CheckBank(unittest.TestCase):
    def test_the_committed_bank_passes_silently(self):
        done = check(Path(e2e.SOURCE_DIR) / "data" / "questions.json")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))

    def test_each_fault_is_named_with_its_entry(self):
        def removed_is_right(q):
            q[6]["removedAnswer"] = q[6]["correctAnswer"]

        def missing_entry(q):
            del q[20]

        def wrong_portrait(q):
            q[2]["portraitImage"] = "sorvel5.jpg"

        def long_prompt(q):
            q[11]["prompt"] = "Why? " * 40

        def long_answer(q):
            q[4]["answers"][1] = "x" * 37

        def hint_gives_it_away(q):
            q[8]["hintText"] = q[8]["answers"][q[8]["correctAnswer"] - 1] + "..."

        def names_another_answer(q):
            q[23]["prompt"] = "Which singer joined Kestrand to sing Copper Sky?"

        def same_choice_twice(q):
            q[40]["answers"] = list(q[39]["answers"])

        cases = [(removed_is_right, "entry 7: "), (missing_entry, "entry 21: "),
                 (wrong_portrait, "entry 3: "), (long_prompt, "entry 12: "),
                 (long_answer, "entry 5: "), (hint_gives_it_away, "entry 9: hintText gives"),
                 (same_choice_twice, "entry 41: shares 4 answers with entry 40"),
                 (names_another_answer, "entry 24: prompt names \"Copper Sky\"")]
        for spoil, expected in cases:
            with self.subTest(spoil.__name__):
                questions = copy.deepcopy(e2e.bank())
                spoil(questions)
                done = check(write_bank(questions))
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, "")
                lines = done.stderr.splitlines()
                self.assertTrue(lines and all(l.startswith("kestrand: ") for l in lines),
                                done.stderr)
                self.assertTrue(any(l.startswith("kestrand: " + expected) for l in lines),
                                done.stderr)

    def test_an_unreadable_file_is_a_fault(self):
        done = check(Path(tempfile.mkdtemp()) / "absent.json")
        self.assertEqual(done.returncode, 1)
        self.assertIn("kestrand: bank: cannot read", done.stderr)


class BankAtStart(unittest.TestCase):
    def test_a_bank_given_on_the_command_line_is_played(self):
        questions = copy.deepcopy(e2e.bank())
        questions[0]["prompt"] = "Which test question is this one, the very first?"
        run = run_game(["tap start", "expect-text Which test question is this one, the very first?"],
                       args=["--bank", str(write_bank(questions))])
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_an_invalid_bank_stops_the_game_before_anything_starts(self):
        questions = copy.deepcopy(e2e.bank())
        questions[9]["correctAnswer"] = 7
        run = run_game(["expect-screen start"], args=["--bank", str(write_bank(questions))])
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, [], "start-up never ran")
        self.assertTrue(any(d.startswith("entry 10: ") for d in run.diagnostics()), run.stderr)
        self.assertFalse(run.data_dir.exists(), "no box was written")


if __name__ == "__main__":
    e2e.main()
