"""--speak: what the desktop says through its speech service, heard by a stand-in service that
answers the speech service's own protocol (SSIP) on a socket of its own, so no sound device and
no real service are needed; and silence, with one diagnostic, where no service answers."""
import socket
import tempfile
import threading
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import bank, run_game


class StandInSpeechService:
    """Listens on a Unix socket, answers every command as the real service would, and keeps
    each text it is given to speak."""

    def __init__(self):
        self.path = Path(tempfile.mkdtemp(prefix="kestrand-speech-")) / "speechd.sock"
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(str(self.path))
        self.server.listen(4)
        self.spoken, self.commands = [], []
        threading.Thread(target=self.serve, daemon=True).start()

    @property
    def address(self):
        return f"unix_socket:{self.path}"

    def serve(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            threading.Thread(target=self.talk, args=(connection,), daemon=True).start()

    def talk(self, connection):
        reader = connection.makefile("rb")
        speaking = None
        for raw in reader:
            line = raw.decode("utf-8").rstrip("\r\n")
            if speaking is not None:
                if line == ".":
                    self.spoken.append("\n".join(speaking))
                    speaking = None
                    connection.sendall(b"225-%d\r\n225 OK MESSAGE QUEUED\r\n" % len(self.spoken))
                else:
                    speaking.append(line[1:] if line.startswith("..") else line)
                continue
            self.commands.append(line)
            word = line.split(" ")[0].upper()
            if word == "SPEAK":
                speaking = []
                connection.sendall(b"230 OK RECEIVING DATA\r\n")
            elif word == "QUIT":
                connection.sendall(b"231 HAPPY HACKING\r\n")
                break
            else:
                connection.sendall(b"200 OK\r\n")
        connection.close()

    def close(self):
        self.server.close()


def right_slot(entry):
    return entry["correctAnswer"]


def wrong_slot(entry):
    return next(s for s in range(1, 5) if s not in (entry["correctAnswer"],
                                                   entry["removedAnswer"]))


class DesktopSpeechTest(unittest.TestCase):
    def setUp(self):
        self.service = StandInSpeechService()
        self.addCleanup(self.service.close)

    def test_reads_the_question_the_answers_what_happens_and_the_scores(self):
        questions = bank()
        first, second = questions[0], questions[1]
        script = [
            "key Tab", "key Return",  # the first Tab is on Start
            "expect-screen ques1",
            f"key {right_slot(first)}",
            "wait 1000", "key Return",
            "expect-screen ques2",
            f"key {wrong_slot(second)}",
            "key H",
        ]
        run = run_game(script, args=("--speak",),
                       env={"SPEECHD_ADDRESS": self.service.address})
        self.assertEqual(run.returncode, 0, run.stderr)
        right = first["answers"][right_slot(first) - 1]
        wrong = second["answers"][wrong_slot(second) - 1]
        said = self.service.spoken
        self.assertEqual(said[0].splitlines(), [
            f"Question 1 of 50. {first['prompt']}",
            *[f"{n}: {a}" for n, a in enumerate(first["answers"], 1)]])
        self.assertEqual(said[1], f"Right: {right}")
        self.assertTrue(said[2].startswith("1 /50 Correct\n"), said[2])
        self.assertTrue(said[3].startswith("Question 2 of 50. "), said[3])
        self.assertEqual(said[4:], [f"Wrong: {wrong}", "Incorrect Answer!",
                                    f"Hint: {second['hintText']}"])
        self.assertTrue(any(c.upper().startswith("SET SELF CLIENT_NAME") for c in
                            self.service.commands), self.service.commands)
        # Speech changes nothing else: the console is as without it.
        plain = run_game(script)
        self.assertEqual(run.stdout, plain.stdout)

    def test_no_service_is_silent_and_said_once(self):
        run = run_game(["key Tab", "key Return", "expect-screen ques1", "key 1"],
                       args=("--speak",),
                       env={"SPEECHD_ADDRESS": f"unix_socket:{self.service.path}.absent"})
        self.assertEqual(run.returncode, 0, run.stderr)
        notes = [d for d in run.diagnostics() if "speech" in d]
        self.assertEqual(len(notes), 1, run.stderr)
        self.assertIn("no speech service answers", notes[0])
        self.assertEqual(self.service.spoken, [])


if __name__ == "__main__":
    e2e.main()
