"""Runs the real game binary headless under an automation script, for end-to-end tests.

Each test script is run by CTest as: python3 test_x.py <path to kestrand> <source dir>.
"""
import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from dataclasses import dataclass, field
from pathlib import Path

BINARY = None
SOURCE_DIR = None

# How long one run of the game may take before it counts as hung: generous, since a sanitizer
# build on a busy two-core machine runs many times slower (CTest's own limit stays above it).
HANG_GUARD_SECONDS = 300


@dataclass
class Run:
    returncode: int
    stdout: list
    stderr: list
    data_dir: Path
    work_dir: Path
    files: dict = field(default_factory=dict)

    def box(self, name):
        """The text of a counter box, or None when the file is absent."""
        path = self.data_dir / f"{name}.json"
        return path.read_text() if path.exists() else None

    def diagnostics(self, prefix="kestrand: "):
        return [line[len(prefix):] for line in self.stderr if line.startswith(prefix)]

    def dump(self, name):
        return json.loads((self.work_dir / name).read_text())


def run_game(script, data_dir=None, args=(), time_scale="0", timeout=HANG_GUARD_SECONDS,
             env=None):
    """Runs the game with `script` (a list of lines or a string) under --drive --headless.

    Relative file names in the script (screenshots, dumps) land in the run's work_dir.
    """
    if isinstance(script, (list, tuple)):
        script = "\n".join(script) + "\n"
    work_dir = Path(tempfile.mkdtemp(prefix="kestrand-e2e-"))
    data_dir = Path(data_dir) if data_dir else work_dir / "data"
    script_path = work_dir / "script.txt"
    script_path.write_text(script)
    command = [BINARY, "--headless", "--data-dir", str(data_dir), "--drive", str(script_path),
               "--time-scale", time_scale, "--seed", "7", *args]
    environment = dict(os.environ)
    environment.setdefault("SDL_AUDIODRIVER", "dummy")
    if env:
        environment.update(env)
    done = subprocess.run(command, cwd=work_dir, capture_output=True, text=True, timeout=timeout,
                          env=environment, stdin=subprocess.DEVNULL)
    return Run(done.returncode, done.stdout.splitlines(), done.stderr.splitlines(), data_dir,
               work_dir)


def one_to_fifty():
    return [str(n) for n in range(1, 51)]


def bank():
    """The committed question bank, as parsed JSON entries."""
    with open(Path(SOURCE_DIR) / "data" / "questions.json", encoding="utf-8") as f:
        return json.load(f)["questions"]


def main():
    global BINARY, SOURCE_DIR
    BINARY, SOURCE_DIR = sys.argv[1], sys.argv[2]
    # Every temporary folder of the run (data folders, scripts, screenshots) goes under one that
    # is removed when the run ends.
    tempfile.tempdir = tempfile.mkdtemp(prefix="kestrand-e2e-run-")
    atexit.register(shutil.rmtree, tempfile.tempdir, True)
    unittest.main(argv=[sys.argv[0], "-v"])
