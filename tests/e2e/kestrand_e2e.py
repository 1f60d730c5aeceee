"""Runs the real game binary headless under an automation script, for end-to-end tests.

Each test script is run by CTest as: python3 test_x.py <path to kestrand> <source dir>.
"""
import atexit
import json
import os
import re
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
    # English whatever the machine's locale, unless a test asks for another.
    environment.update({"LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "", "LANG": "C.UTF-8"})
    if env:
        environment.update(env)
    done = subprocess.run(command, cwd=work_dir, capture_output=True, text=True, timeout=timeout,
                          env=environment, stdin=subprocess.DEVNULL)
    return Run(done.returncode, done.stdout.splitlines(), done.stderr.splitlines(), data_dir,
               work_dir)


def png_pixels(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG, as the game writes."""
    import struct
    import zlib
    data = Path(path).read_bytes()
    at, idat, width, height, channels = 8, b"", 0, 0, 3
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], None
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        up = previous or bytearray(stride)
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            corner = up[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up[i]) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up[i]) // 2) & 255
            elif kind == 4:
                p = left + up[i] - corner
                pa, pb, pc = abs(p - left), abs(p - up[i]), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up[i] if pb <= pc
                                      else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def one_to_fifty():
    return [str(n) for n in range(1, 51)]


def bank():
    """The committed question bank, as parsed JSON entries."""
    with open(Path(SOURCE_DIR) / "data" / "questions.json", encoding="utf-8") as f:
        return json.load(f)["questions"]


def po_entries(path):
    """{source: translation} of a .po or .pot file (the header left out)."""
    entries, key, field = {}, None, None
    current = {}

    def flush():
        if current.get("msgid"):
            entries[current["msgid"]] = current.get("msgstr", "")
        current.clear()

    for line in Path(path).read_text(encoding="utf-8").splitlines() + [""]:
        m = re.match(r'^(msgid|msgstr|msgctxt)\s+"(.*)"$', line)
        if m:
            if m.group(1) in ("msgid", "msgctxt") and "msgstr" in current:
                flush()
            field = m.group(1)
            current[field] = m.group(2)
        elif line.startswith('"') and field:
            current[field] += line[1:-1]
        elif not line.strip():
            if "msgstr" in current:
                flush()
            field = None
    unescape = lambda s: s.replace('\\n', '\n').replace('\\"', '"').replace('\\\\', '\\')
    return {unescape(k): unescape(v) for k, v in entries.items()}


def main():
    global BINARY, SOURCE_DIR
    BINARY, SOURCE_DIR = sys.argv[1], sys.argv[2]
    # Every temporary folder of the run (data folders, scripts, screenshots) goes under one that
    # is removed when the run ends.
    tempfile.tempdir = tempfile.mkdtemp(prefix="kestrand-e2e-run-")
    atexit.register(shutil.rmtree, tempfile.tempdir, True)
    unittest.main(argv=[sys.argv[0], "-v"])
