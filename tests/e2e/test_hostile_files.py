"""Hostile data folders and failing file calls, through the real binary: the game starts, says
what it found on stderr (every line behind "kestrand: "), and never loses or corrupts a box."""
import os
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import run_game

FRESH = ["nil", "nil", "nil", "5", "5", "5"]


def data_folder():
    return Path(tempfile.mkdtemp(prefix="kestrand-data-"))


def seam_env(**variables):
    """Preloads the fault seam (built beside the tests) with its settings."""
    seam = os.environ.get("KESTRAND_FAULT_SEAM")
    if not seam:
        raise unittest.SkipTest("KESTRAND_FAULT_SEAM is not set (run through CTest)")
    env = {"LD_PRELOAD": seam, "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") +
           ":verify_asan_link_order=0"}
    env.update({"KESTRAND_SEAM_" + k.upper(): str(v) for k, v in variables.items()})
    return env


class HostileBoxes(unittest.TestCase):
    def assert_clean_lines(self, run):
        for line in run.stderr:
            self.assertTrue(line.startswith("kestrand: "), line)
            self.assertNotIn("\x1b", line)

    def test_what_is_not_a_small_regular_file_reads_as_unset_and_is_replaced(self):
        data = data_folder()
        os.mkfifo(data / "skips.json")  # once hung start-up for ever
        os.symlink("/dev/zero", data / "removes.json")  # once read until memory ran out
        with open(data / "hints.json", "wb") as f:
            f.truncate(100 * 1024 * 1024)  # a box is a few bytes
        run = run_game(["expect-screen start"], data_dir=data)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout[:6], FRESH)
        for name, what in (("skips", "a pipe"), ("removes", "a device"), ("hints", "bytes")):
            path = data / f"{name}.json"
            self.assertTrue(stat.S_ISREG(os.lstat(path).st_mode), name)
            self.assertEqual(run.box(name), '{"%s":5}\n' % name)
            said = [d for d in run.diagnostics() if f"{name}.json" in d]
            self.assertEqual(len(said), 1, run.stderr)
            self.assertIn(what, said[0])
        self.assert_clean_lines(run)

    def test_contents_that_are_not_exactly_a_box_read_as_unset_and_are_rewritten(self):
        cases = {
            '{"hints":1e999}': "too large",  # once stopped the game at every start
            '{"hints":%s}' % ("7" * 400): "too large",
            '{}': 'no key "hints"',
            '{"hint":5}': 'the key "hint", not "hints"',
            '{"hints":5}\0junk': "NUL byte at byte 12",
            '{"x\\nkestrand: forged\\u001b[2J":1}': "\\x0Akestrand: forged\\x1B[2J",
        }
        for content, fault in cases.items():
            with self.subTest(content=content[:40]):
                data = data_folder()
                (data / "hints.json").write_text(content)
                run = run_game([], data_dir=data)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout[:6], ["nil"] * 3 + ["5"] * 3)
                self.assertEqual(run.box("hints"), '{"hints":5}\n')
                said = [d for d in run.diagnostics() if "hints.json" in d]
                self.assertEqual(len(said), 1, run.stderr)
                self.assertIn(fault, said[0])
                self.assert_clean_lines(run)

    def test_a_box_keeps_its_own_value_beside_a_foreign_or_repeated_key_and_says_so(self):
        cases = {'{"hint":5,"hints":6}': 'the key "hint" also',
                 '{"hints":5,"hints":6}': 'key "hints" is given 2 times; the last is kept'}
        for content, said_part in cases.items():
            with self.subTest(content=content):
                data = data_folder()
                (data / "hints.json").write_text(content)
                run = run_game([], data_dir=data)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout[:5], ["nil", "nil", "6", "5", "5"])
                said = [d for d in run.diagnostics() if "hints.json" in d]
                self.assertEqual(len(said), 1, run.stderr)
                self.assertIn(said_part, said[0])
                self.assertEqual(run.box("hints"), content, "nothing is saved over it unasked")

    def test_minus_zero_is_zero(self):
        data = data_folder()
        (data / "skips.json").write_text('{"skips":-0}\n')
        run = run_game([], data_dir=data)
        self.assertEqual(run.stdout[:4], ["0", "nil", "nil", "5"])
        self.assertEqual([d for d in run.diagnostics() if "skips" in d], [])
        self.assertEqual(run.box("skips"), '{"skips":-0}\n')

    def test_a_link_planted_at_a_temporary_name_is_removed_and_its_target_kept(self):
        data = data_folder()
        victim = data_folder() / "precious.txt"
        victim.write_text("keep me\n")
        for name in ("skips", "removes", "hints"):
            os.symlink(victim, data / f"{name}.json.tmp")
        run = run_game([], data_dir=data)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(victim.read_text(), "keep me\n")
        self.assertEqual(sorted(p.name for p in data.iterdir()),
                         ["hints.json", "removes.json", "skips.json"])


class FailingFileCalls(unittest.TestCase):
    def test_a_read_only_folder_says_nothing_when_there_is_nothing_to_remove(self):
        data = data_folder()
        for name, value in (("skips", 4), ("removes", 3), ("hints", 2)):
            (data / f"{name}.json").write_text('{"%s":%d}\n' % (name, value))
        run = run_game([], data_dir=data, env=seam_env(readonly=data))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout[:3], ["4", "3", "2"])
        self.assertEqual([d for d in run.diagnostics() if "data" in d or ".json" in d], [])

    def test_a_read_only_folder_names_a_leftover_it_cannot_remove_once(self):
        data = data_folder()
        (data / "skips.json").write_text('{"skips":4}\n')
        (data / "skips.json.tmp").write_text("cut short")
        run = run_game([], data_dir=data, env=seam_env(readonly=data))
        said = [d for d in run.diagnostics() if "leftover" in d]
        self.assertEqual(len(said), 1, run.stderr)
        self.assertIn("skips.json.tmp", said[0])

    def test_a_box_that_cannot_be_opened_is_left_as_it_is_all_run(self):
        data = data_folder()
        for name, value in (("skips", 49), ("removes", 3), ("hints", 7)):
            (data / f"{name}.json").write_text('{"%s":%d}\n' % (name, value))
        skips = data / "skips.json"
        for err, why in ((13, "Permission denied"), (24, "Too many open files")):
            with self.subTest(why=why):
                run = run_game(["tap start", "down skip", "expect-screen next"], data_dir=data,
                               env=seam_env(unreadable=f"{skips}:{err}"))
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout[:4], ["nil", "3", "7", "5"])
                self.assertEqual(skips.read_text(), '{"skips":49}\n')
                said = [d for d in run.diagnostics() if "skips" in d]
                self.assertIn(why, said[0])
                self.assertIn("skips: playing with 5 for this run", said)
                self.assertTrue(any("not saved" in d for d in said[2:]), run.stderr)

    def test_a_folder_that_cannot_be_listed_is_said_and_its_leftovers_wait(self):
        for err, why in ((13, "Permission denied"), (24, "Too many open files")):
            with self.subTest(why=why):
                data = data_folder()
                (data / "skips.json").write_text('{"skips":4}\n')
                (data / "skips.json.tmp").write_text("cut short")
                # The path as the game names it: the folder given, with its trailing slash gone.
                run = run_game([], data_dir=data,
                               env=seam_env(unlistable=f"{data}:{err}"))
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout[0], "4")
                said = [d for d in run.diagnostics() if "cannot list" in d]
                self.assertTrue(any('box "skips"' in d for d in said), run.stderr)
                self.assertIn(why, said[0])
                self.assertIn(str(data), said[0])
                self.assertTrue((data / "skips.json.tmp").exists())
                later = run_game([], data_dir=data)
                self.assertEqual(later.returncode, 0, later.stderr)
                self.assertFalse((data / "skips.json.tmp").exists(), "the next start cleans up")


class HostileBanks(unittest.TestCase):
    def bank_file(self, text):
        path = Path(tempfile.mkdtemp(prefix="kestrand-bank-")) / "bank.json"
        path.write_text(text)
        return path

    def check(self, path):
        return subprocess.run([e2e.BINARY, "--check-bank", str(path)], capture_output=True,
                              text=True, timeout=e2e.HANG_GUARD_SECONDS, stdin=subprocess.DEVNULL)

    def test_numbers_past_a_double_are_listed_as_faults_at_check_and_at_start(self):
        bank = (Path(e2e.SOURCE_DIR) / "data" / "questions.json").read_text()
        first = bank.index('"correctAnswer"')
        colon = bank.index(":", first)
        end = colon + 1
        while bank[end] in " 0123456789":
            end += 1
        path = self.bank_file(bank[:colon + 1] + " 1e999" + bank[end:])
        checked = self.check(path)
        self.assertEqual(checked.returncode, 1, checked.stderr)
        self.assertEqual(checked.stderr.splitlines(),
                         ["kestrand: entry 1: correctAnswer is a number too large to read, "
                          "allowed 1 to 4"])
        run = run_game([], args=("--bank", str(path)))
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn("entry 1: correctAnswer is a number too large to read, allowed 1 to 4",
                      run.diagnostics())
        self.assertFalse(any("stopped" in line for line in run.stderr), run.stderr)

    def test_a_bank_with_a_million_faults_lists_a_hundred_then_the_count(self):
        path = self.bank_file('{"questions":[' + ",".join(["{}"] * 300000) + "]}")
        checked = self.check(path)
        self.assertEqual(checked.returncode, 1)
        lines = checked.stderr.splitlines()
        self.assertEqual(len(lines), 101)
        self.assertEqual(lines[0], "kestrand: bank: 300000 entries, expected 50")
        self.assertEqual(lines[-1], "kestrand: ... and %d more faults" % (300000 * 11 + 51 - 100))

    def test_a_bank_past_the_size_limit_or_endless_is_refused_unread(self):
        big = self.bank_file('{"questions":[]}' + " " * (2 * 1024 * 1024))
        for path, said in ((big, "bank.json is more than the 1048576 bytes"),
                           (Path("/dev/zero"), "bank: /dev/zero is more than")):
            with self.subTest(path=str(path)):
                checked = self.check(path)
                self.assertEqual(checked.returncode, 1)
                lines = checked.stderr.splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(said, lines[0])


if __name__ == "__main__":
    e2e.main()
