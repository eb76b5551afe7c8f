#!/usr/bin/env python3
"""Generate the sounds of the car carousel and the road drive.

    python3 tools/make_road_sounds.py            # writes into assets/audio/
    python3 tools/make_road_sounds.py OUTDIR     # writes into OUTDIR instead

Synthesised with the helpers of make_sounds.py (standard library only) and encoded to mono OGG
Vorbis with oggenc (Debian package vorbis-tools) or sox. Deterministic: seeded noise and a fixed
stream serial give the same bytes on every run.

    horn_0 .. horn_3   each car's own sound when it stops in the middle of the carousel
    slide.ogg          the row of cars sliding one place (the object "Chime")
    drive_loop.ogg     the car driving down the road ("Car Sound", looping, fades out)
    mud_splat.ogg      a tyre hitting a mud patch
"""

import math
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sounds as ms  # noqa: E402

SR = ms.SR
TAU = ms.TAU


def square_ish(freq, seconds, bright=0.5, vibrato=0.0):
    """A cartoon horn voice: odd partials, a soft attack and release."""
    n = int(seconds * SR)
    out = []
    for i in range(n):
        t = i / SR
        f = freq * (1 + vibrato * math.sin(TAU * 6 * t))
        v = 0.0
        for k, amp in ((1, 1.0), (3, bright / 2), (5, bright / 4), (2, 0.25)):
            v += amp * math.sin(TAU * f * k * t)
        env = min(1.0, t / 0.015) * min(1.0, (seconds - t) / 0.04)
        out.append(v * env)
    return out


def horn(notes, gap=0.07, bright=0.5, vibrato=0.0, lp=2600):
    """notes: (frequency or two frequencies for a two-tone horn, length)."""
    total = sum(length for _, length in notes) + gap * len(notes) + 0.1
    buf = ms.zeros(total)
    at = 0.0
    for freqs, length in notes:
        if not isinstance(freqs, tuple):
            freqs = (freqs,)
        for f in freqs:
            ms.mix_into(buf, square_ish(f, length, bright, vibrato), int(at * SR), 1.0 / len(freqs))
        at += length + gap
    return ms.fade(ms.normalize(ms.lowpass(buf, lp), 0.8), 0.0, 0.05)


def s_horn_0():
    # the red hatchback: a bright, quick beep-beep
    return horn([(622, 0.13), (622, 0.2)], bright=0.6)


def s_horn_1():
    # the blue pickup: a deep two-tone honk
    return horn([((233, 294), 0.42)], bright=0.9, lp=1800)


def s_horn_2():
    # the yellow taxi: meep-meep, a little wobbly
    return horn([(740, 0.12), (880, 0.22)], gap=0.05, bright=0.4, vibrato=0.01)


def s_horn_3():
    # the green van: toot-toot on two notes
    return horn([((392, 494), 0.18), ((349, 440), 0.26)], bright=0.7, lp=2200)


def s_slide():
    """A soft whoosh that rises and falls, with a small bell when the row settles."""
    rng = random.Random(31)
    dur = 1.2
    nz = ms.noise(rng, dur)
    sweep = ms.bandpass(nz, lambda i: 500 + 1600 * math.sin(math.pi * min(1.0, i / (SR * 0.9))), q=1.4)
    env = [math.sin(math.pi * min(1.0, i / (SR * 0.9))) ** 2 for i in range(len(sweep))]
    buf = [s * e for s, e in zip(sweep, env)]
    ms.mix_into(buf, ms.bell(ms.midi(84), 0.5, 0.2, 0.3), int(0.75 * SR), 0.25)
    ms.mix_into(buf, ms.bell(ms.midi(91), 0.45, 0.18, 0.3), int(0.85 * SR), 0.18)
    return ms.fade(ms.normalize(buf, 0.7), 0.01, 0.1)


def s_drive_loop():
    """A cheerful engine at a steady cruise with a gentle wobble; loops seamlessly."""
    rng = random.Random(44)
    loop = 2.0
    dur = loop + 0.25
    n = int(dur * SR)
    nz = ms.lowpass(ms.noise(rng, dur), 900)
    raw = []
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = 62 + 4 * math.sin(TAU * t / loop) + 1.5 * math.sin(TAU * 3 * t / loop)
        ph += f / SR
        p = ph % 1.0
        pulse = math.exp(-p * 5) * 2 - 0.7
        lump = 0.8 + 0.2 * math.sin(TAU * ph / 2)
        raw.append(pulse * lump + nz[i] * 0.5)
    buf = ms.lowpass(raw, 520)
    buf = [b + r * 0.05 for b, r in zip(buf, raw)]
    # road rumble under it
    rumble = ms.lowpass(ms.noise(rng, dur), 140)
    buf = [b + r * 0.6 for b, r in zip(buf, rumble)]
    return ms.normalize(ms.make_loop(buf, int(loop * SR)), 0.7)


def s_mud_splat():
    """A squelchy splash: a low thump, a wet burst and a few drops falling back."""
    rng = random.Random(57)
    dur = 0.7
    buf = ms.zeros(dur)
    thump = ms.tone(90, 0.25, ((1, 1.0), (2, 0.3)), decay=0.07,
                    shape=lambda t: 1.0 + 0.0 * t)
    ms.mix_into(buf, thump, 0, 0.9)
    burst = ms.bandpass(ms.noise(rng, 0.35), lambda i: 1800 - 1400 * i / (0.35 * SR), q=0.8)
    burst = [b * math.exp(-i / (SR * 0.08)) for i, b in enumerate(burst)]
    ms.mix_into(buf, burst, int(0.01 * SR), 1.4)
    for k in range(6):
        at = 0.12 + 0.08 * k + rng.uniform(0, 0.04)
        f = rng.uniform(500, 900)
        drop = [math.sin(TAU * (f + 900 * i / SR) * i / SR) * math.exp(-i / (SR * 0.025))
                for i in range(int(0.08 * SR))]
        ms.mix_into(buf, drop, int(at * SR), 0.25 * (1 - k / 8))
    return ms.fade(ms.normalize(ms.lowpass(buf, 3000), 0.8), 0.0, 0.08)


EFFECTS = [
    ("horn_0", s_horn_0), ("horn_1", s_horn_1), ("horn_2", s_horn_2), ("horn_3", s_horn_3),
    ("slide", s_slide), ("drive_loop", s_drive_loop), ("mud_splat", s_mud_splat),
]


def main():
    out_dir = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ms.OUT_DIR
    os.makedirs(out_dir, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="carwash_road_snd_")
    try:
        for name, fn in EFFECTS:
            wav = os.path.join(tmp, name + ".wav")
            ms.write_wav(wav, fn())
            ms.encode(wav, os.path.join(out_dir, name + ".ogg"), 3)
            print("made", name + ".ogg")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
