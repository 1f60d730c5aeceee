#!/usr/bin/env python3
"""Frame, start-up, idle and memory benchmark of the real game against a bare SDL2 program,
side by side in one run (run by hand, not a test).

    python3 tools/bench/bench.py BUILD_DIR [--runs N] [--games N] [--quick] [--against BINARY]

Every frame is timed from outside, from the moment the program woke for it (the end of its last
wait or present) to the end of its present, by frame_timer.cpp preloaded into both programs
(KESTRAND_FRAME_FROM=call: from its first rendering call; =clear: from its first clear). The
game is driven headless (SDL's offscreen video, dummy audio, software renderer) through the
title, questions and results; screenshots to /dev/null mark where each part starts and are left
out of the figures. The bare program (bare_sdl.cpp) shows a window, loads a font and draws the
title's three full-screen layers each frame ("layers") or one texture they were composed into
once ("baked"), its frames paced as the game's are; it runs before and after each of the game's
runs, and once more baked with its frames back to back, for comparison.

Parts: the animated frames at 1080x1920 (the slide and fades also at 1440x2560), medians and
p99 with the ratio of each p99 to the bare program's baked p99; start-up to the first title
frame and whole start-then-quit, alternated with the bare program (also on one core); frames a
still title draws and the CPU it costs, headless and in a window under Xvfb; resident memory
after one and after many drawn games, and the peak.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
FROM = {"clear": "first clear", "call": "first rendering call"}.get(
    ENV.get("KESTRAND_FRAME_FROM"), "wake-up")
# The game draws a frame each 1000/30 ms and waits between (runtime/loop.h); the bare program's
# frames are paced alike, so both wake to the caches and the processor in the same state.
FRAME_MS = 1000 / 30


def bank():
    with open(SOURCE / "data" / "questions.json", encoding="utf-8") as f:
        return json.load(f)["questions"]


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    k = (len(ordered) - 1) * p / 100
    low = int(k)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (k - low)


class Tools:
    def __init__(self, build, game=None):
        self.build = build
        self.game = game or build / "kestrand"
        self.bare = build / "tools" / "kestrand_bare_sdl"
        self.timer = build / "tools" / "libkestrand_frame_timer.so"
        self.font = subprocess.run(["fc-match", "Comic Neue:bold", "file"], capture_output=True,
                                   text=True).stdout.strip().split("=", 1)[-1]
        self.work = Path(tempfile.mkdtemp(prefix="kestrand-bench-"))
        # Where both programs draw: headless in software by default; on_display() moves them to
        # a window on an X server drawing with a GPU's renderer (Mesa's GL under Xvfb).
        self.display = None
        self.renderer = "software"
        self.peak_kb = 0  # the last run's peak resident memory

    def on_display(self, display, renderer):
        self.display, self.renderer = display, renderer

    def env(self):
        if self.display is None:
            return dict(ENV)
        env = {k: v for k, v in ENV.items() if k != "SDL_VIDEODRIVER"}
        env["DISPLAY"] = self.display
        return env

    def timed(self, command, log=None, prefix=()):
        """Runs a command to its end; its wall time, and the frame log's lines if asked for."""
        env = dict(self.env(), LD_PRELOAD=str(self.timer))
        if log is not None:
            log.unlink(missing_ok=True)
            env["KESTRAND_FRAME_LOG"] = str(log)
        start = time.monotonic()
        process = subprocess.Popen(list(prefix) + command, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A wait with a timeout polls, up to 50 ms late: a timer ends a hung run instead.
        guard = threading.Timer(1800, process.kill)
        guard.start()
        try:
            _, status, usage = os.wait4(process.pid, 0)
            code = process.returncode = os.waitstatus_to_exitcode(status)
            self.peak_kb = usage.ru_maxrss
        finally:
            guard.cancel()
        wall = time.monotonic() - start
        if code != 0:
            raise subprocess.CalledProcessError(code, command)
        lines = log.read_text().split("\n") if log is not None and log.exists() else []
        return start * 1000, wall * 1000, [line.split() for line in lines if line]

    def game_command(self, script_lines, window, name, pace="1"):
        script = self.work / f"{name}.txt"
        script.write_text("\n".join(script_lines) + "\n")
        # Headless draws in software by default (and older builds know no --renderer).
        where = ["--headless"] if self.display is None else ["--renderer", self.renderer]
        return [str(self.game), *where, "--window", window,
                "--data-dir", str(self.work / f"boxes-{name}"), "--seed", "7", "--drive",
                str(script), "--time-scale", pace]

    def bare_command(self, window, frames=1, mode="layers", pace=0):
        return [str(self.bare), str(SOURCE / "assets"), window, self.font, str(frames), mode,
                f"{pace:.3f}", self.renderer]


class XServer:
    """An Xvfb server of its own for the run, large enough for the tallest window."""

    def __enter__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x2700x24", "-nolisten",
             "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        return self.display

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


def play_script(questions):
    """A player's pace: a moment on each still screen before the tap."""
    q = bank()
    mark = "screenshot /dev/null"
    lines = [mark, "wait 700", "tap start", mark]
    for entry in q[:questions]:
        lines += ["wait 700", f"tap answer{entry['correctAnswer']}", "wait 100", mark,
                  "wait 1000", mark, "wait 700", "tap nextButton", mark]
    return lines


def split(events):
    """Frame durations between markers: the list of parts, each a list of milliseconds."""
    parts, current = [], []
    for event in events:
        if event[0] == "M":
            parts.append(current)
            current = []
        elif event[0] == "F":
            current.append(float(event[2]))
    parts.append(current)
    return parts


def game_frames(tools, window, runs, questions):
    figures = {"title to question 1": [], "results first frames": [], "results Next slide": [],
               "results fade-out": [], "question fade-in": []}
    for run in range(runs):
        _, _, events = tools.timed(tools.game_command(play_script(questions), window,
                                                      f"frames-{window}-{run}"),
                                   tools.work / "frames.log")
        parts = split(events)
        # parts: [title], [title -> q1], then per question: [results first], [slide], [next].
        figures["title to question 1"] += parts[1]
        for i in range(questions):
            first, slide, change = parts[2 + 3 * i], parts[3 + 3 * i], parts[4 + 3 * i]
            figures["results first frames"] += first
            figures["results Next slide"] += slide
            # Both fades last as long; the question's own first frame (black, under its
            # curtain) and the frame that shows it entered come with its fade-in.
            out = (len(change) - 2) // 2
            figures["results fade-out"] += change[:out]
            figures["question fade-in"] += change[out:]
    return figures


# The bare program's runs: mode, label, frames, pacing.
BARE = (("baked", "bare, baked", 120, FRAME_MS), ("layers", "bare, 3 layers", 30, FRAME_MS),
        ("baked", "bare, baked, back to back", 60, 0))


def bare_frames(tools, window):
    """One run of each of the bare program's modes."""
    figures = {}
    for mode, label, frames, pace in BARE:
        _, _, events = tools.timed(tools.bare_command(window, frames, mode, pace),
                                   tools.work / "bare.log")
        # The first frame touches the window's pixels for the first time.
        figures[label] = [float(e[2]) for e in events if e[0] == "F"][1:]
    return figures


def report_frames(title, figures, keys):
    baked = percentile(figures["bare, baked"], 99)
    print(f"\n{title}")
    print(f"  {'frames':34} {'count':>6} {'median':>9} {'p99':>9} {'max':>9} {'p99/baked':>10}")
    for key in keys + [label for _, label, _, _ in BARE]:
        values = figures[key]
        if not values:
            print(f"  {key:34} {0:6d}")
            continue
        p99 = percentile(values, 99)
        print(f"  {key:34} {len(values):6d} {statistics.median(values):8.2f}ms {p99:8.2f}ms "
              f"{max(values):8.2f}ms {p99 / baked:9.2f}x")


def startup(tools, rounds, prefix=(), label=""):
    game = tools.game_command(["wait 1"], "1080x1920", "startup", pace="1000")
    bare = tools.bare_command("1080x1920")
    tools.timed(game), tools.timed(bare)  # warm the file cache
    first = {"game": [], "bare": []}
    whole = {"game": [], "bare": []}
    for _ in range(rounds):
        for name, command in (("game", game), ("bare", bare)):
            start, wall, events = tools.timed(command, tools.work / "start.log", prefix)
            frames = [float(e[1]) for e in events if e[0] in "FM"]
            first[name].append(frames[0] - start)
            whole[name].append(wall)
    for what, values in (("start-up to the first title frame", first),
                         ("start then quit, whole process", whole)):
        g, b = statistics.median(values["game"]), statistics.median(values["bare"])
        print(f"  {what}{label}: game {g:.1f} ms, bare {b:.1f} ms, ratio {g / b:.2f}")


def descendants(pid):
    found = []
    try:
        for task in Path(f"/proc/{pid}/task").iterdir():
            for child in (task / "children").read_text().split():
                found.append(int(child))
                found += descendants(int(child))
    except OSError:
        pass
    return found


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def still(tools, label, command, env, seconds=5):
    """The frames a still title draws and the CPU it costs, once it has settled."""
    log = tools.work / "still.log"
    log.unlink(missing_ok=True)
    env = dict(env, LD_PRELOAD=str(tools.timer), KESTRAND_FRAME_LOG=str(log))
    # Its own session, so the whole tree (a wrapper's server included) goes at the end.
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        time.sleep(2.5)
        games = [p for p in [process.pid] + descendants(process.pid)
                 if Path(f"/proc/{p}/exe").resolve() == tools.game.resolve()]
        if not games:
            print(f"  still title ({label}): the game did not start")
            return
        before_frames = len(log.read_text().split("\n")) if log.exists() else 0
        before = cpu_seconds(games[0])
        time.sleep(seconds)
        used = cpu_seconds(games[0]) - before
        drawn = (len(log.read_text().split("\n")) if log.exists() else 0) - before_frames
        print(f"  still title ({label}): {drawn} frames drawn and {used / seconds * 100:.2f}% "
              f"of one core over {seconds} s")
    finally:
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def memory(tools, games):
    q = bank()
    lines = []
    for game in range(games):
        lines += ["tap start"]
        for entry in q:
            lines += [f"tap answer{entry['correctAnswer']}", "wait 1000", "tap nextButton"]
        lines += ["wait 4100", "tap text:no", "tap text:No", "expect-screen start",
                  "screenshot /dev/null"]
    _, _, events = tools.timed(tools.game_command(lines, "1080x1920", "memory", pace="1000"),
                               tools.work / "memory.log")
    marks = [(int(e[2]), int(e[3])) for e in events if e[0] == "M"]
    one, last = marks[0], marks[-1]
    print(f"  resident after 1 drawn game {one[0] / 1024:.1f} MB, after {games} "
          f"{last[0] / 1024:.1f} MB (+{(last[0] - one[0]) / 1024:.1f} MB); peak "
          f"{last[1] / 1024:.1f} MB")


def paced_memory(tools, games_at=("800x1200", "1080x1920", "1440x2560"), pace="3"):
    """Peak resident memory over one game at a player's pace beside the bare program's, each
    on the renderer tools draw with."""
    print(f"\nmemory over one paced game ({tools.renderer}"
          f"{' in a window under Xvfb' if tools.display else ', headless'}; target 1.2x)")
    for window in games_at:
        tools.timed(tools.game_command(play_script(50), window, f"paced-{window}", pace=pace))
        game = tools.peak_kb
        tools.timed(tools.bare_command(window, 60, "layers", FRAME_MS))
        bare = tools.peak_kb
        print(f"  {window:>10}: game peak {game / 1024:6.1f} MB, bare {bare / 1024:6.1f} MB, "
              f"ratio {game / bare:.2f}x ({'met' if game <= 1.2 * bare else 'NOT met'})")


def frames_part(tools, args, windows):
    keys = ["results Next slide", "results fade-out", "question fade-in",
            "title to question 1", "results first frames"]
    for window, wanted in windows(keys):
        # Runs alternate between the builds compared, so both meet the same load, and the
        # bare program runs before and after them, so its frames meet it too.
        mine, theirs, bare = {}, {}, {}
        for _ in range(args.runs):
            for key, values in bare_frames(tools, window).items():
                bare.setdefault(key, []).extend(values)
            for figures, binary in ((mine, tools.game), (theirs, args.against)):
                if binary is None:
                    continue
                tools.game, kept = binary.resolve(), tools.game
                for key, values in game_frames(tools, window, 1, args.questions).items():
                    figures.setdefault(key, []).extend(values)
                tools.game = kept
            for key, values in bare_frames(tools, window).items():
                bare.setdefault(key, []).extend(values)
        where = f"{tools.renderer}{' under Xvfb' if tools.display else ''}"
        mine.update(bare)
        report_frames(f"frames at {window} ({where}), {tools.game} ({FROM} to present)", mine,
                      wanted)
        if args.against:
            theirs.update(bare)
            report_frames(f"frames at {window} ({where}), {args.against} (the same run)", theirs,
                          wanted)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path, nargs="?", default=Path("build"))
    parser.add_argument("--runs", type=int, default=3, help="game runs per window size")
    parser.add_argument("--questions", type=int, default=10, help="questions per run")
    parser.add_argument("--games", type=int, default=20, help="games for the memory figure")
    parser.add_argument("--rounds", type=int, default=15, help="start-up rounds")
    parser.add_argument("--parts", default="frames,gpu,startup,still,memory,paced-memory",
                        help="which parts to run, comma-separated")
    parser.add_argument("--game", type=Path, help="another build's game, to measure instead")
    parser.add_argument("--against", type=Path,
                        help="another build's game, its frames measured in the same run")
    parser.add_argument("--quick", action="store_true", help="fewer of everything")
    args = parser.parse_args()
    if args.quick:
        args.runs, args.questions, args.games, args.rounds = 1, 4, 2, 5
    subprocess.run(["cmake", "--build", str(args.build), "--target", "kestrand",
                    "kestrand_bare_sdl", "kestrand_frame_timer"], check=True,
                   stdout=subprocess.DEVNULL)
    tools = Tools(args.build.resolve(), args.game.resolve() if args.game else None)
    try:
        parts = args.parts.split(",")
        if "frames" in parts:
            frames_part(tools, args, lambda keys: (("1080x1920", keys), ("1440x2560", keys[:3])))
        if "gpu" in parts or "paced-memory" in parts:
            with XServer() as display:
                tools.on_display(display, "opengl")
                if "gpu" in parts:
                    frames_part(tools, args, lambda keys: (("1080x1920", keys),))
                if "paced-memory" in parts:
                    paced_memory(tools)
                tools.on_display(None, "software")
        if "paced-memory" in parts:
            paced_memory(tools)

        if "startup" in parts:
            print("\nstart-up (medians, alternated)")
            startup(tools, args.rounds)
            if shutil.which("taskset"):
                startup(tools, args.rounds, ["taskset", "-c", "0"], " on one core")

        if "still" in parts:
            print("\nstill screens")
            still(tools, "headless", [str(tools.game), "--headless", "--data-dir",
                                  str(tools.work / "boxes-still")], ENV)
        if "still" in parts and shutil.which("xvfb-run"):
            window_env = {k: v for k, v in ENV.items() if k != "SDL_VIDEODRIVER"}
            still(tools, "window under Xvfb",
                  ["xvfb-run", "-a", "-s", "-screen 0 1280x2000x24", str(tools.game),
                   "--window", "540x960", "--data-dir", str(tools.work / "boxes-still")],
                  window_env)

        if "memory" in parts:
            print("\nmemory")
            memory(tools, args.games)
    finally:
        shutil.rmtree(tools.work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
