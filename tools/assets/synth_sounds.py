#!/usr/bin/env python3
"""Synthesises the game's two sounds as 16-bit 44.1 kHz WAV files.

  synth_sounds.py click  OUT.wav   a short crisp button click
  synth_sounds.py cheers OUT.wav   about four seconds of crowd cheer (stereo)

Standard library only, and seeded, so every run writes the same samples.
render.sh then shapes, normalises and encodes them to MP3 with sox and lame.
"""

import math
import random
import struct
import sys
import wave

RATE = 44100


def write_wav(path, channels):
    """Writes float channels (lists in -1..1) as 16-bit PCM, clipping safely."""
    frames = bytearray()
    peak = max(max(abs(v) for v in ch) for ch in channels) or 1.0
    # Leave headroom here; sox sets the final level.
    scale = 0.5 / peak
    for i in range(len(channels[0])):
        for ch in channels:
            v = int(round(ch[i] * scale * 32767))
            frames += struct.pack("<h", max(-32768, min(32767, v)))
    with wave.open(path, "wb") as out:
        out.setnchannels(len(channels))
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def click():
    """A bright tick: a noise snap over a damped 2.2 kHz ring and a small body thump."""
    rng = random.Random(7)
    n = int(RATE * 0.030)
    out = []
    lp = 0.0
    for i in range(n):
        t = i / RATE
        noise = rng.uniform(-1, 1)
        lp += 0.35 * (noise - lp)
        snap = (noise - lp) * math.exp(-t / 0.0012)
        ring = math.sin(2 * math.pi * 2200 * t) * math.exp(-t / 0.0045)
        thump = math.sin(2 * math.pi * 180 * t) * math.exp(-t / 0.006)
        attack = min(1.0, t / 0.0003)
        out.append(attack * (0.9 * snap + 0.6 * ring + 0.35 * thump))
    return [out]


def add_clap(left, right, rng, start):
    """One hand clap: a burst of coloured noise with a fast exponential decay."""
    length = int(RATE * rng.uniform(0.012, 0.030))
    tau = rng.uniform(0.003, 0.008)
    gain = rng.uniform(0.25, 1.0)
    pan = rng.uniform(0.1, 0.9)
    # Each pair of hands has its own colour: a one-pole low-pass mixed with its residue.
    a = rng.uniform(0.15, 0.6)
    bright = rng.uniform(0.3, 0.9)
    lp = 0.0
    for i in range(length):
        j = start + i
        if j >= len(left):
            break
        t = i / RATE
        noise = rng.uniform(-1, 1)
        lp += a * (noise - lp)
        v = (bright * (noise - lp) + (1 - bright) * lp) * math.exp(-t / tau) * gain
        v *= min(1.0, t / 0.0005)
        left[j] += v * (1 - pan)
        right[j] += v * pan


def add_whoop(left, right, rng, start, dur, f0, f1, gain, pan):
    """A 'woo-hoo' glide: a voice-like harmonic tone through vowel formants, with vibrato."""
    n = int(RATE * dur)
    phase = 0.0
    vib_rate = rng.uniform(5.0, 7.0)
    breath = 0.0
    for i in range(n):
        j = start + i
        if j >= len(left):
            break
        x = i / n
        # Rise, hold near the top, fall away at the end.
        f = f0 + (f1 - f0) * math.sin(math.pi * min(1.0, x * 1.4) / 2)
        if x > 0.75:
            f *= 1 - 0.25 * (x - 0.75) / 0.25
        f *= 1 + 0.02 * math.sin(2 * math.pi * vib_rate * i / RATE)
        phase += 2 * math.pi * f / RATE
        env = math.sin(math.pi * x) ** 0.6
        # The vowel opens from "oo" to "ah" as the voice rises.
        f1_formant = 350 + 400 * min(1.0, x * 2)
        f2_formant = 850 + 350 * min(1.0, x * 2)
        v = 0.0
        h = 1
        while h * f < 4000:
            fh = h * f
            w = (
                math.exp(-(((fh - f1_formant) / 180) ** 2))
                + 0.5 * math.exp(-(((fh - f2_formant) / 250) ** 2))
                + 0.15 * math.exp(-(((fh - 2600) / 400) ** 2))
            )
            v += w * math.sin(h * phase)
            h += 1
        breath += 0.2 * (rng.uniform(-1, 1) - breath)
        v += 0.12 * breath
        v *= env * gain
        left[j] += v * (1 - pan)
        right[j] += v * pan


def add_whistle(left, right, start, dur, f0, f1, gain, pan):
    """A two-finger whistle: a pure tone sliding up, then down."""
    n = int(RATE * dur)
    phase = 0.0
    for i in range(n):
        j = start + i
        if j >= len(left):
            break
        x = i / n
        f = f0 + (f1 - f0) * math.sin(math.pi * x)
        phase += 2 * math.pi * f / RATE
        env = math.sin(math.pi * x) ** 0.5
        v = math.sin(phase) * env * gain
        left[j] += v * (1 - pan)
        right[j] += v * pan


def cheers():
    """Applause that swells in, a bed of crowd noise, and scattered whoops and whistles."""
    rng = random.Random(2019)
    seconds = 4.2
    n = int(RATE * seconds)
    left = [0.0] * n
    right = [0.0] * n

    # Clap density follows a swell: quick rise, a full middle, a slow thinning.
    t = 0.0
    while t < seconds:
        if t < 0.25:
            rate = 40 + 600 * t
        elif t < 2.6:
            rate = 190
        else:
            rate = 190 - 110 * (t - 2.6) / (seconds - 2.6)
        t += rng.expovariate(rate)
        add_clap(left, right, rng, int(t * RATE))

    # Crowd bed: low-passed noise, slowly breathing.
    lpl = lpr = 0.0
    for i in range(n):
        x = i / RATE
        swell = min(1.0, x / 0.3) * (1 - 0.5 * max(0.0, x - 2.5) / (seconds - 2.5))
        breath = 0.8 + 0.2 * math.sin(2 * math.pi * 0.7 * x)
        lpl += 0.05 * (rng.uniform(-1, 1) - lpl)
        lpr += 0.05 * (rng.uniform(-1, 1) - lpr)
        left[i] += 1.6 * lpl * swell * breath
        right[i] += 1.6 * lpr * swell * breath

    # Voices: low and high, spread across the room, none at the very end.
    for start, dur, f0, f1, gain, pan in [
        (0.10, 0.60, 220, 430, 0.30, 0.30),
        (0.25, 0.70, 380, 820, 0.26, 0.75),
        (0.55, 0.50, 260, 480, 0.24, 0.55),
        (0.90, 0.80, 420, 900, 0.22, 0.15),
        (1.30, 0.55, 200, 400, 0.26, 0.85),
        (1.65, 0.70, 360, 760, 0.22, 0.40),
        (2.10, 0.60, 240, 460, 0.20, 0.65),
        (2.50, 0.65, 400, 840, 0.16, 0.25),
        (2.95, 0.50, 230, 420, 0.12, 0.70),
    ]:
        add_whoop(left, right, rng, int(start * RATE), dur, f0, f1, gain, pan)
    add_whistle(left, right, int(0.7 * RATE), 0.45, 2300, 3100, 0.07, 0.65)
    add_whistle(left, right, int(1.9 * RATE), 0.35, 2500, 3300, 0.05, 0.35)
    return [left, right]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("click", "cheers"):
        sys.stderr.write("usage: synth_sounds.py click|cheers OUT.wav\n")
        return 2
    channels = click() if sys.argv[1] == "click" else cheers()
    write_wav(sys.argv[2], channels)
    return 0


if __name__ == "__main__":
    sys.exit(main())
