#!/usr/bin/env python3
"""Start-up and idle-cost benchmark of the real game, run by hand (not a test).

    python3 tools/bench/bench.py BUILD_DIR

1. Start-up: the game from process start to its first title frame, against a bare SDL2 program
   that decodes and draws the same three images, alternated in one run (the median of each).
   Target: the game within 1.2 times the bare program.
2. Idle: the CPU time a still title screen costs over a few seconds. Target: under 2% of a core.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROUNDS = 15
IDLE_SECONDS = 5


def timed(command, env):
    start = time.perf_counter()
    subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    return time.perf_counter() - start


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else "build")
    source = Path(__file__).resolve().parents[2]
    assets = source / "assets"
    subprocess.run(["cmake", "--build", str(build), "--target", "kestrand", "kestrand_bare_sdl"],
                   check=True, stdout=subprocess.DEVNULL)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    data = Path(tempfile.mkdtemp(prefix="kestrand-bench-"))
    script = data / "first-frame.txt"
    # One paced frame step draws the title once; then the script ends and the game quits.
    script.write_text("wait 1\n")
    game = [str(build / "kestrand"), "--headless", "--data-dir", str(data / "boxes"),
            "--drive", str(script), "--time-scale", "1000"]
    bare = [str(build / "tools" / "kestrand_bare_sdl"), str(assets), "1080x1920"]
    timed(game, env), timed(bare, env)  # warm the file cache
    game_times, bare_times = [], []
    for _ in range(ROUNDS):
        game_times.append(timed(game, env))
        bare_times.append(timed(bare, env))
    g, b = statistics.median(game_times), statistics.median(bare_times)
    print(f"start-up to first title frame: game {g * 1000:.1f} ms, bare SDL2 {b * 1000:.1f} ms, "
          f"ratio {g / b:.2f} (target <= 1.20)")

    idle = subprocess.Popen([str(build / "kestrand"), "--headless", "--data-dir",
                             str(data / "boxes")], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    time.sleep(1.5)
    before = cpu_seconds(idle.pid)
    time.sleep(IDLE_SECONDS)
    used = cpu_seconds(idle.pid) - before
    idle.terminate()
    idle.wait()
    print(f"still title screen: {used / IDLE_SECONDS * 100:.2f}% of one core over "
          f"{IDLE_SECONDS} s (target < 2%)")


if __name__ == "__main__":
    main()
