#!/usr/bin/env python3
"""Screenshots of every screen and state, to compare two builds' pictures (run by hand).

    python3 tools/bench/shots.py take BINARY OUT_DIR [--window WxH] [--renderer NAME]
    python3 tools/bench/shots.py compare DIR_A DIR_B [--tolerance N]
    python3 tools/bench/shots.py frames BINARY_A BINARY_B [--window WxH] [--questions N]
                                         [--time-scale X] [--cache-off]

`take` drives the game headless through the title, a question, the wrong-answer shade, the
results (panel slid in), the out-of-lifelines prompt, the reload card and the final panels, with
the source tree's assets and bank so two builds see the same input, every frame drawn (paced),
as a player would see them. `compare` reports, for each
pair of PNGs, how many pixels differ and by how much (the largest channel difference), and exits
1 when any pixel differs by more than the tolerance. `frames` compares every frame two builds
present while playing a few questions (the results' slide, the fades, the first frames, Start and
Next held down, which a screenshot never catches: a drive command waits for the screen to
settle), as SDL's offscreen
driver saves them (SDL_VIDEO_OFFSCREEN_SAVE_FRAMES), and exits 1 when any frame differs.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]


def bank():
    with open(SOURCE / "data" / "questions.json", encoding="utf-8") as f:
        return json.load(f)["questions"]


def wrong(entry):
    return next(k for k in (1, 2, 3, 4) if k != entry["correctAnswer"])


def scripts():
    """Each script's name and lines; every screenshot is named after its state."""
    q = bank()
    plays = {
        "play": ["screenshot title.png", "tap start", "screenshot question.png",
                 f"down answer{q[0]['correctAnswer']}", "screenshot held.png",
                 f"up answer{q[0]['correctAnswer']}", "wait 1100", "screenshot results.png",
                 "tap nextButton", f"tap answer{wrong(q[1])}", "screenshot shade.png",
                 "tap hint", "screenshot hinted.png"],
        "reload": ["tap start", "goto ques7", f"tap answer{wrong(q[6])}", "down remove",
                   "goto sceneRestart", "screenshot reload.png"],
    }
    prompt = ["tap start"]
    for _ in range(10):
        prompt += ["down remove", "down skip", "wait 1100", "tap nextButton"]
    plays["prompt"] = prompt + ["down skip", "up skip", "screenshot prompt.png"]
    final = ["tap start"]
    for entry in q:
        final += [f"tap answer{entry['correctAnswer']}", "wait 1000", "tap nextButton"]
    plays["final"] = final + ["screenshot final-score.png", "wait 4100",
                              "screenshot final-sponsor.png", "tap text:no",
                              "screenshot final-review.png"]
    return plays


def take(binary, out, window, renderer=None):
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="kestrand-shots-") as data:
        for name, lines in scripts().items():
            script = Path(data) / f"{name}.txt"
            script.write_text("\n".join(lines) + "\n")
            command = [str(binary), "--headless", "--data-dir", str(Path(data) / name),
                       "--assets", str(SOURCE / "assets"), "--bank",
                       str(SOURCE / "data" / "questions.json"), "--seed", "7",
                       "--drive", str(script), "--time-scale", "1000"]
            if window:
                command += ["--window", window]
            if renderer:
                command += ["--renderer", renderer]
            env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
            done = subprocess.run(command, cwd=out, env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                  timeout=600)
            if done.returncode != 0:
                sys.exit(f"{name}: exit {done.returncode}\n{done.stderr}")
    print(f"screenshots in {out}")


def presented(binary, window, questions, keep, extra_env=None, time_scale="1000"):
    """The digest of every frame the game presents, in order; the frames are kept in `keep`."""
    q = bank()
    # Start and Next held a moment: the frame of the press itself is presented too.
    lines = ["wait 700", "down start", "wait 200", "up start"]
    for entry in q[:questions]:
        lines += ["wait 700", f"tap answer{entry['correctAnswer']}", "wait 1100", "wait 700",
                  "down nextButton", "wait 200", "up nextButton"]
    keep.mkdir(parents=True, exist_ok=True)
    digests = {}

    def collect(everything):
        saved = sorted(keep.glob("SDL_window*.bmp"))
        for path in saved if everything else saved[:-1]:  # the last one may be half written
            digests[path.name] = hashlib.sha1(path.read_bytes()).hexdigest()
            path.unlink()

    with tempfile.TemporaryDirectory(prefix="kestrand-frames-") as data:
        script = Path(data) / "frames.txt"
        script.write_text("\n".join(lines) + "\n")
        command = [str(binary), "--headless", "--data-dir", str(Path(data) / "boxes"),
                   "--assets", str(SOURCE / "assets"), "--bank",
                   str(SOURCE / "data" / "questions.json"), "--seed", "7", "--drive",
                   str(script), "--time-scale", time_scale]
        if window:
            command += ["--window", window]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                   SDL_VIDEO_OFFSCREEN_SAVE_FRAMES="1", **(extra_env or {}))
        process = subprocess.Popen(command, cwd=keep, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        while process.poll() is None:
            collect(False)
            time.sleep(0.05)
        if process.returncode != 0:
            sys.exit(f"{binary}: exit {process.returncode}\n{process.stderr.read()}")
        collect(True)
    return [digests[name] for name in sorted(digests)]


def frames(a, b, window, questions, time_scale="1000", cache_off=False):
    work = Path(tempfile.mkdtemp(prefix="kestrand-frames-"))
    try:
        first = presented(a, window, questions, work / "a", time_scale=time_scale)
        off = {"KESTRAND_FRAME_CACHE": "0"} if cache_off else None
        second = presented(b, window, questions, work / "b", off, time_scale)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    differing = [i for i, (x, y) in enumerate(zip(first, second)) if x != y]
    print(f"{len(first)} and {len(second)} frames presented; "
          f"{len(differing)} differ{': ' + str(differing[:20]) if differing else ''}")
    return 1 if differing or len(first) != len(second) else 0


def pixels(path):
    """Width, height and RGB bytes of a PNG, decoded by Python's own zlib (8-bit RGB/RGBA)."""
    import struct
    import zlib
    data = path.read_bytes()
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or colour not in (2, 6):
        sys.exit(f"{path}: only 8-bit RGB or RGBA PNGs")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 3 else
                    bytes(v for j, v in enumerate(line) if j % 4 != 3))
        previous = line
    return width, height, b"".join(rows)


def compare(a_dir, b_dir, tolerance):
    worst_all, failed = 0, False
    for a in sorted(a_dir.glob("*.png")):
        b = b_dir / a.name
        if not b.exists():
            print(f"{a.name}: missing in {b_dir}")
            failed = True
            continue
        wa, ha, pa = pixels(a)
        wb, hb, pb = pixels(b)
        if (wa, ha) != (wb, hb):
            print(f"{a.name}: sizes differ")
            failed = True
            continue
        differing, worst = 0, 0
        for i in range(0, len(pa), 3):
            d = max(abs(pa[i] - pb[i]), abs(pa[i + 1] - pb[i + 1]), abs(pa[i + 2] - pb[i + 2]))
            if d:
                differing += 1
                worst = max(worst, d)
        worst_all = max(worst_all, worst)
        failed |= worst > tolerance
        print(f"{a.name}: {differing} of {wa * ha} pixels differ, by at most {worst}")
    print(f"largest difference {worst_all} (tolerance {tolerance})")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    t = sub.add_parser("take")
    t.add_argument("binary", type=Path)
    t.add_argument("out", type=Path)
    t.add_argument("--window")
    t.add_argument("--renderer", help="software, opengl or opengles2 (default: the game's)")
    c = sub.add_parser("compare")
    c.add_argument("a", type=Path)
    c.add_argument("b", type=Path)
    c.add_argument("--tolerance", type=int, default=0)
    f = sub.add_parser("frames")
    f.add_argument("a", type=Path)
    f.add_argument("b", type=Path)
    f.add_argument("--window")
    f.add_argument("--questions", type=int, default=2)
    f.add_argument("--time-scale", default="1000", help="1: a player's pace, stills included")
    f.add_argument("--cache-off", action="store_true",
                   help="B runs with the software frame cache off (KESTRAND_FRAME_CACHE=0)")
    args = parser.parse_args()
    if args.command == "frames":
        return frames(args.a.resolve(), args.b.resolve(), args.window, args.questions,
                      args.time_scale, args.cache_off)
    if args.command == "take":
        take(args.binary.resolve(), args.out.resolve(), args.window, args.renderer)
        return 0
    return compare(args.a, args.b, args.tolerance)


if __name__ == "__main__":
    sys.exit(main())
