#!/usr/bin/env python3
"""Fails every system call of a box save in turn, with strace's fault injection, and checks that
the box always holds its old value or its new one, that a save said to succeed is on disk, and
that every diagnostic is one "kestrand: " line.

    tools/soak/inject_save_faults.py BUILD_DIR [ERRNO ...]    (default: EIO ENOSPC EINTR EMFILE)

BUILD_DIR holds tools/kestrand_soak_box (cmake --build BUILD_DIR --target kestrand_soak_box).
"""
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

MARKER = "/kestrand-soak-marker"
# The memory, signal and thread calls of the C library and a sanitizer's runtime: not the box's.
NOT_THE_BOXS = {"mmap", "munmap", "mprotect", "mremap", "brk", "madvise", "futex", "rt_sigaction",
                "rt_sigprocmask", "sigaltstack", "prctl", "sched_yield", "getpid", "gettid",
                "exit_group"}
OLD, NEW = 41, 42


def soak_box(build):
    return str(Path(build) / "tools" / "kestrand_soak_box")


def prepare(tool, data):
    """The box holding OLD, and a leftover of a save cut short for the open to remove."""
    subprocess.run([tool, "save", data, str(OLD)], check=True)
    (Path(data) / "soak.json.tmp").write_text('{"soak":')


def calls_of_a_save(tool):
    """Each system call after the marker, as (name, its occurrence number counted from the
    process's start), in order."""
    with tempfile.TemporaryDirectory() as data:
        prepare(tool, data)
        trace = Path(data).parent / (Path(data).name + ".trace")
        subprocess.run(["strace", "-f", "-qq", "-o", str(trace), tool, "save", data, str(NEW)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        lines = trace.read_text().splitlines()
        trace.unlink()
        seen = Counter()
        calls, after = [], False
        for line in lines:
            match = re.match(r"(?:\d+\s+)?(\w+)\(", line)
            if not match:
                continue
            name = match.group(1)
            seen[name] += 1
            if MARKER in line:
                after = True
                continue
            if after and name not in NOT_THE_BOXS:
                calls.append((name, seen[name]))
        return calls


def run_injected(tool, name, when, errno_name):
    with tempfile.TemporaryDirectory() as data:
        prepare(tool, data)
        done = subprocess.run(
            ["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={name}",
             "-e", f"inject={name}:error={errno_name}:when={when}", tool, "save", data, str(NEW)],
            capture_output=True, text=True, timeout=60)
        after = subprocess.run([tool, "read", data], capture_output=True, text=True, timeout=60)
        left = sorted(p.name for p in Path(data).iterdir())
        problems = []
        held = after.stdout.strip()
        if done.returncode not in (0, 1):
            problems.append(f"exit status {done.returncode}")
        if held not in (str(OLD), str(NEW)):
            problems.append(f"the box reads {held!r}")
        if done.returncode == 0 and held != str(NEW):
            problems.append("a save said to succeed is not on disk")
        for line in done.stderr.splitlines():
            if not line.startswith("kestrand: "):
                problems.append(f"stray stderr line {line!r}")
        if left != ["soak.json"]:
            problems.append(f"left in the folder after a fresh open: {left}")
        return done.returncode, problems


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    # A sanitizer build's leak checker cannot run under ptrace; every other check still does.
    os.environ["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    tool = soak_box(sys.argv[1])
    errnos = sys.argv[2:] or ["EIO", "ENOSPC", "EINTR", "EMFILE"]
    calls = calls_of_a_save(tool)
    print(f"a save makes {len(calls)} system calls after the marker: "
          + " ".join(f"{n}#{w}" for n, w in calls))
    runs = failed_saves = 0
    faults = []
    for errno_name in errnos:
        for name, when in calls:
            status, problems = run_injected(tool, name, when, errno_name)
            runs += 1
            failed_saves += status == 1
            for problem in problems:
                faults.append(f"{name}#{when} {errno_name}: {problem}")
    for fault in faults:
        print("FAULT", fault)
    print(f"{runs} injected runs ({len(calls)} calls x {len(errnos)} errors): "
          f"{failed_saves} saves reported failed, {runs - failed_saves} succeeded, "
          f"{len(faults)} faults")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
