#!/usr/bin/env python3
"""Start-up and idle-cost benchmark of the real game, run by hand (not a test).

    python3 tools/bench/bench.py BUILD_DIR

1. Start-up: the game from process start to its first title frame, against a bare SDL2 program
   that decodes and draws the same three images, alternated in one run (the median of each).
   Target: the game within 1.2 times the bare program.
2. Idle: the CPU time a still title screen costs over a few seconds. Target: under 2% of a core.
"""
import os
import shutil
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

    measure_idle("headless", [str(build / "kestrand"), "--headless", "--data-dir",
                              str(data / "boxes")], env)
    if shutil.which("xvfb-run"):
        window_env = {k: v for k, v in env.items() if k != "SDL_VIDEODRIVER"}
        measure_idle("window under Xvfb",
                     ["xvfb-run", "-a", "-s", "-screen 0 1280x2000x24", str(build / "kestrand"),
                      "--window", "540x960", "--data-dir", str(data / "boxes")], window_env,
                     program="kestrand")


def measure_idle(label, command, env, program=None):
    idle = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    time.sleep(2.5)
    pid = idle.pid
    if program:  # started through a wrapper: measure the game itself
        pid = int(subprocess.run(["pgrep", "-n", "-x", program], capture_output=True,
                                 text=True).stdout.split()[0])
    before = cpu_seconds(pid)
    time.sleep(IDLE_SECONDS)
    used = cpu_seconds(pid) - before
    idle.terminate()
    idle.wait()
    print(f"still title screen ({label}): {used / IDLE_SECONDS * 100:.2f}% of one core over "
          f"{IDLE_SECONDS} s (target < 2%)")


if __name__ == "__main__":
    main()
