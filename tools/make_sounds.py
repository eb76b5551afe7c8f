#!/usr/bin/env python3
"""Generate every sound asset of the Car Wash game.

    python3 tools/make_sounds.py            # writes into assets/audio/
    python3 tools/make_sounds.py OUTDIR     # writes into OUTDIR instead

Effects and music are synthesised here (standard library only: wave,
struct, math, seeded random) into WAV files in a temporary folder and then
encoded to mono OGG Vorbis. The praise voices are wordless (cheers, a
"wheee", an "ooh-aah"): sung vowels synthesised here from a pulse train
through formant filters, so no child needs to know a language to feel praised.

Debian packages used:  vorbis-tools (oggenc)  sox libsox-fmt-all
Encoding prefers oggenc (with a fixed stream serial, so output is
repeatable); sox is the fallback encoder.

Everything is synthesised at 22050 Hz; a sound with nothing to speak of
above a lower rate's highest frequency is stored at that rate (FILE_RATES),
and so is smaller to download and quicker to decode, sounding the same.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "audio")
SR = 22050
TAU = 2 * math.pi


# ----------------------------------------------------------------------------
# basic DSP on plain float lists
# ----------------------------------------------------------------------------
def zeros(seconds):
    return [0.0] * int(round(seconds * SR))


def mix_into(buf, src, start=0, gain=1.0, wrap=False):
    n = len(buf)
    for i, v in enumerate(src):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            break
        buf[j] += v * gain


def normalize(buf, peak=0.85):
    m = max(abs(v) for v in buf) or 1.0
    k = peak / m
    return [v * k for v in buf]


def fade(buf, fin=0.0, fout=0.0):
    n = len(buf)
    a = int(fin * SR)
    b = int(fout * SR)
    for i in range(min(a, n)):
        buf[i] *= i / a
    for i in range(min(b, n)):
        buf[n - 1 - i] *= i / b
    return buf


def lowpass(buf, fc):
    """One-pole low-pass; fc may be a number or a per-sample function."""
    y = 0.0
    out = []
    for i, x in enumerate(buf):
        f = fc(i) if callable(fc) else fc
        a = 1 - math.exp(-TAU * f / SR)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(buf, fc):
    lp = lowpass(buf, fc)
    return [x - l for x, l in zip(buf, lp)]


def bandpass(buf, fc, q=1.0, block=32):
    """RBJ band-pass biquad; fc may be a per-sample function (updated per block)."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    b0 = b2 = a1 = a2 = 0.0
    for i, x in enumerate(buf):
        if i % block == 0:
            f = fc(i) if callable(fc) else fc
            f = max(20.0, min(f, SR * 0.45))
            w0 = TAU * f / SR
            alpha = math.sin(w0) / (2 * q)
            a0 = 1 + alpha
            b0 = alpha / a0
            b2 = -alpha / a0
            a1 = -2 * math.cos(w0) / a0
            a2 = (1 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def noise(rng, seconds):
    return [rng.uniform(-1, 1) for _ in range(int(round(seconds * SR)))]


def make_loop(buf, loop_samples):
    """Turn buf (longer than loop_samples) into a seamless loop by
    cross-fading its tail over its head."""
    f = len(buf) - loop_samples
    out = buf[:loop_samples]
    for i in range(f):
        t = i / f
        out[i] = buf[i] * t + buf[loop_samples + i] * (1 - t)
    return out


def tone(freq, seconds, partials=((1, 1.0),), decay=0.3, attack=0.002,
         shape=None, phase=0.0):
    """Sum of sine partials with an exponential decay envelope."""
    n = int(round(seconds * SR))
    out = []
    for i in range(n):
        t = i / SR
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / decay) if decay else 1.0
        if shape:
            env *= shape(t)
        v = 0.0
        for mult, amp in partials:
            v += amp * math.sin(TAU * freq * mult * t + phase)
        out.append(v * env)
    return out


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def write_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        frames = bytearray()
        for v in buf:
            v = max(-1.0, min(1.0, v))
            frames += struct.pack("<h", int(round(v * 32767)))
        w.writeframes(bytes(frames))


# ----------------------------------------------------------------------------
# effects
# ----------------------------------------------------------------------------
def s_click():
    rng = random.Random(1)
    buf = tone(1900, 0.06, ((1, 1.0), (2.01, 0.3)), decay=0.012, attack=0.0005)
    nz = highpass(noise(rng, 0.06), 3000)
    for i in range(len(buf)):
        buf[i] += nz[i] * 0.5 * math.exp(-i / SR / 0.004)
    return fade(normalize(buf, 0.7), 0, 0.01)


def s_pickup():
    rng = random.Random(2)
    dur = 0.32
    nz = noise(rng, dur)
    n = len(nz)
    whoosh = bandpass(nz, lambda i: 500 + 2600 * (i / n) ** 1.5, q=1.6)
    for i in range(n):
        t = i / n
        whoosh[i] *= math.sin(math.pi * min(1.0, t * 1.15)) ** 2 * 1.6
    pop = []
    ph = 0.0
    for i in range(int(0.12 * SR)):
        t = i / SR
        f = 320 + 900 * min(1.0, t / 0.06)
        ph += TAU * f / SR
        pop.append(math.sin(ph) * math.exp(-t / 0.035) * min(1, t / 0.003))
    buf = [w * 0.6 for w in whoosh]
    mix_into(buf, pop, int(0.16 * SR), 0.8)
    return fade(normalize(buf, 0.75), 0.005, 0.03)


def s_water_loop():
    rng = random.Random(3)
    loop = int(2.0 * SR)
    total = loop + int(0.25 * SR)
    nz = noise(rng, total / SR)
    hiss = bandpass(nz, 3200, q=0.6)
    body = lowpass(noise(rng, total / SR), 900)
    buf = [h * 0.9 + b * 1.2 for h, b in zip(hiss, body)]
    # slow random swell
    sw = lowpass(noise(rng, total / SR), 3)
    m = max(abs(v) for v in sw) or 1
    buf = [v * (0.8 + 0.2 * s / m) for v, s in zip(buf, sw)]
    # droplets: short rising chirps
    for _ in range(46):
        start = rng.randrange(0, total - 2000)
        f0 = rng.uniform(900, 2600)
        ph = 0.0
        drop = []
        for i in range(int(0.03 * SR)):
            t = i / SR
            ph += TAU * f0 * (1 + 1.8 * t / 0.03) / SR
            drop.append(math.sin(ph) * math.exp(-t / 0.008))
        mix_into(buf, drop, start, rng.uniform(0.08, 0.22))
    return normalize(make_loop(buf, loop), 0.7)


def s_scrub_loop():
    rng = random.Random(4)
    loop = int(2.0 * SR)
    total = loop + int(0.2 * SR)
    nz = noise(rng, total / SR)
    strokes = 8                     # back-and-forth strokes per loop
    rate = strokes / 2.0
    band = bandpass(nz, lambda i: 1300 + 500 * math.sin(TAU * rate * i / SR), q=1.2)
    low = lowpass(noise(rng, total / SR), 500)
    buf = []
    for i in range(total):
        t = i / SR
        ph = (t * rate) % 1.0
        env = 0.25 + 0.75 * math.sin(math.pi * ph) ** 2
        buf.append((band[i] * 1.3 + low[i] * 0.8) * env)
    # squishy bubbles
    for _ in range(18):
        start = rng.randrange(0, total - 3000)
        f0 = rng.uniform(500, 1200)
        bub = tone(f0, 0.05, ((1, 1.0),), decay=0.015, attack=0.002,
                   shape=lambda t: 1 + 0 * t)
        mix_into(buf, bub, start, rng.uniform(0.05, 0.15))
    return normalize(make_loop(buf, loop), 0.7)


def s_brush_loop():
    rng = random.Random(5)
    loop = int(2.0 * SR)
    total = loop + int(0.2 * SR)
    nz = noise(rng, total / SR)
    bright = highpass(nz, 3500)
    mid = bandpass(noise(rng, total / SR), 2200, q=0.8)
    rate = 6 / 2.0                  # 6 strokes per loop
    buf = []
    for i in range(total):
        t = i / SR
        ph = (t * rate) % 1.0
        env = 0.15 + 0.85 * (math.sin(math.pi * ph) ** 1.5)
        buf.append((bright[i] * 0.8 + mid[i] * 0.9) * env)
    # bristle crackle
    for _ in range(260):
        j = rng.randrange(0, total - 40)
        amp = rng.uniform(0.1, 0.4)
        for k in range(30):
            buf[j + k] += amp * rng.uniform(-1, 1) * math.exp(-k / 6)
    return normalize(make_loop(buf, loop), 0.65)


def s_dryer_loop():
    rng = random.Random(6)
    loop = int(2.0 * SR)
    total = loop + int(0.2 * SR)
    air = lowpass(noise(rng, total / SR), 1400)
    air2 = bandpass(noise(rng, total / SR), 4000, q=0.7)
    buf = []
    # motor hum: whole number of cycles in the loop (0.5 Hz grid)
    for i in range(total):
        t = i / SR
        hum = (math.sin(TAU * 110 * t) * 0.35 + math.sin(TAU * 220 * t) * 0.25 +
               math.sin(TAU * 330 * t) * 0.12 + math.sin(TAU * 880.5 * t) * 0.05)
        wob = 1 + 0.08 * math.sin(TAU * 3 * t)
        buf.append(hum * wob * 0.5 + air[i] * 1.6 + air2[i] * 0.35)
    return normalize(make_loop(buf, loop), 0.65)


def bell(freq, seconds=1.0, decay=0.45, bright=0.4):
    return tone(freq, seconds, ((1, 1.0), (2, 0.35 * bright + 0.1), (3, 0.2 * bright),
                                (4.07, 0.12 * bright)), decay=decay, attack=0.003)


def s_chime():
    buf = zeros(1.5)
    notes = [84, 88, 91, 96]        # C6 E6 G6 C7
    for k, nte in enumerate(notes):
        mix_into(buf, bell(midi(nte), 1.5 - k * 0.09, 0.35 + 0.05 * k, 0.8),
                 int(k * 0.09 * SR), 0.6 if k < 3 else 0.8)
    # a soft octave shimmer at the end
    mix_into(buf, bell(midi(103), 0.8, 0.25, 0.3), int(0.36 * SR), 0.25)
    return fade(normalize(buf, 0.8), 0, 0.15)


def s_sparkle():
    rng = random.Random(8)
    buf = zeros(0.9)
    for k in range(12):
        f = 2200 * 2 ** (k / 10) * rng.uniform(0.97, 1.03)
        start = int((k * 0.045 + rng.uniform(0, 0.01)) * SR)
        mix_into(buf, tone(f, 0.4, ((1, 1.0), (2.7, 0.2)), decay=0.08, attack=0.001),
                 start, rng.uniform(0.35, 0.6))
    return fade(normalize(buf, 0.7), 0, 0.1)


def s_pop():
    rng = random.Random(9)
    out = []
    ph = 0.0
    n = int(0.14 * SR)
    for i in range(n):
        t = i / SR
        f = 380 + 1300 * min(1.0, t / 0.025)
        ph += TAU * f / SR
        out.append(math.sin(ph) * math.exp(-t / 0.03) * min(1, t / 0.001))
    nz = highpass(noise(rng, 0.14), 2000)
    for i in range(n):
        out[i] += nz[i] * 0.4 * math.exp(-i / SR / 0.005)
    return fade(normalize(out, 0.75), 0, 0.02)


def s_shutter():
    """A camera's "ka-chick": a sharp click, the mirror's soft thump, a second lighter click."""
    rng = random.Random(31)
    dur = 0.26
    n = int(dur * SR)
    out = [0.0] * n
    for start, level, ring in ((0.0, 1.0, 0.004), (0.075, 0.35, 0.012), (0.15, 0.7, 0.003)):
        nz = bandpass(noise(rng, 0.05), lambda i: 2400, q=1.2)
        tick = tone(1300 if level > 0.5 else 380, 0.05, ((1, 1.0), (2.3, 0.4)), decay=ring, attack=0.0003)
        o = int(start * SR)
        for i in range(min(len(nz), n - o)):
            out[o + i] += level * (nz[i] * math.exp(-i / SR / 0.006) + 0.6 * tick[i])
    return fade(normalize(out, 0.7), 0, 0.02)


def s_car_engine():
    rng = random.Random(10)
    dur = 2.1
    n = int(dur * SR)
    # rpm curve: idle, rev, drop, second rev, settle (firing frequency in Hz)
    keys = [(0.0, 42), (0.3, 44), (0.7, 135), (0.95, 90), (1.3, 160), (1.65, 70),
            (2.1, 48)]

    def freq(t):
        for (t0, f0), (t1, f1) in zip(keys, keys[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0)
                u = u * u * (3 - 2 * u)
                return f0 + (f1 - f0) * u
        return keys[-1][1]
    nz = lowpass(noise(rng, dur), 1200)
    raw = []
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = freq(t)
        ph += f / SR
        p = ph % 1.0
        # each firing: a sharp pulse that decays within the cycle
        pulse = math.exp(-p * 6) * 2 - 0.6
        lump = 0.75 + 0.25 * math.sin(TAU * ph / 2)        # uneven cylinders
        raw.append((pulse * lump + nz[i] * 0.6) * (0.7 + 0.3 * min(1, f / 120)))
    buf = lowpass(raw, lambda i: 300 + 6 * freq(i / SR) * 3)
    # exhaust "putt" emphasis
    buf = [b + r * 0.08 for b, r in zip(buf, raw)]
    return fade(normalize(buf, 0.8), 0.02, 0.3)


# ----------------------------------------------------------------------------
# music: 8 bars, 140 BPM, seamless loop
# ----------------------------------------------------------------------------
MELODY = [
    [(76, 1), (79, 1), (84, 2), (79, 1), (76, 1), (79, 2)],
    [(74, 1), (79, 1), (83, 2), (79, 1), (74, 1), (71, 2)],
    [(72, 1), (76, 1), (81, 2), (79, 1), (76, 1), (72, 2)],
    [(77, 2), (76, 1), (74, 1), (72, 2), (None, 2)],
    [(76, 1), (76, 1), (79, 1), (79, 1), (84, 2), (79, 2)],
    [(81, 1), (79, 1), (77, 1), (76, 1), (77, 2), (81, 2)],
    [(79, 1), (77, 1), (76, 1), (74, 1), (71, 1), (74, 1), (79, 2)],
    [(84, 3), (79, 1), (72, 2), (None, 2)],
]
CHORDS = [  # (bass root, chord tones)
    (48, (60, 64, 67)), (43, (59, 62, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)),
    (48, (60, 64, 67)), (41, (57, 60, 65)), (43, (59, 62, 67)), (48, (60, 64, 67)),
]


def s_music_loop():
    rng = random.Random(11)
    bpm = 140
    eighth = int(round(SR * 60 / bpm / 2))
    bars = len(MELODY)
    total = eighth * 8 * bars
    buf = [0.0] * total

    def lead(f, dur):
        return tone(f, dur + 0.25, ((1, 1.0), (2, 0.28), (3, 0.12), (4, 0.05)),
                    decay=0.28, attack=0.004)

    def bass(f, dur):
        return tone(f, dur, ((1, 1.0), (2, 0.45), (3, 0.15)), decay=0.35, attack=0.005,
                    shape=lambda t: 1.0 if t < dur - 0.03 else max(0.0, (dur - t) / 0.03))

    def pluck(f):
        return tone(f, 0.22, ((1, 1.0), (2, 0.2)), decay=0.07, attack=0.002)

    kick = []
    ph = 0.0
    for i in range(int(0.16 * SR)):
        t = i / SR
        ph += TAU * (50 + 90 * math.exp(-t / 0.03)) / SR
        kick.append(math.sin(ph) * math.exp(-t / 0.06))
    hat_src = highpass(noise(rng, 0.05), 6000)
    hat = [v * math.exp(-i / SR / 0.012) for i, v in enumerate(hat_src)]
    clap_src = bandpass(noise(rng, 0.12), 1500, q=0.9)
    clap = [v * math.exp(-i / SR / 0.03) for i, v in enumerate(clap_src)]

    for b in range(bars):
        base = b * 8 * eighth
        # melody
        pos = 0
        for nte, ln in MELODY[b]:
            if nte is not None:
                mix_into(buf, lead(midi(nte), ln * eighth / SR), base + pos * eighth,
                         0.30, wrap=True)
            pos += ln
        root, tones = CHORDS[b]
        # bass: root, fifth, root, octave (quarter notes)
        for k, nte in enumerate((root, root + 7, root, root + 12)):
            mix_into(buf, bass(midi(nte), 2 * eighth / SR * 0.95),
                     base + k * 2 * eighth, 0.42, wrap=True)
        # chord plucks on the off-beats
        for k in (1, 3, 5, 7):
            for nte in tones:
                mix_into(buf, pluck(midi(nte)), base + k * eighth, 0.07, wrap=True)
        # drums
        for k in (0, 4):
            mix_into(buf, kick, base + k * eighth, 0.5, wrap=True)
        for k in (2, 6):
            mix_into(buf, clap, base + k * eighth, 0.22, wrap=True)
        for k in range(8):
            mix_into(buf, hat, base + k * eighth, 0.12 if k % 2 else 0.06, wrap=True)
    return normalize(buf, 0.75)


def s_locked():
    """A soft, low "bonk" for a button that is not ready yet: no alarm, just "not this one"."""
    out = []
    ph = 0.0
    n = int(0.2 * SR)
    for i in range(n):
        t = i / SR
        f = 240 - 90 * min(1.0, t / 0.12)
        ph += TAU * f / SR
        env = min(1.0, t / 0.006) * math.exp(-t / 0.06)
        out.append((math.sin(ph) + 0.25 * math.sin(2 * ph)) * env)
    return fade(normalize(lowpass(out, 1800), 0.45), 0, 0.03)


def s_jingle_a():
    """Praise jingle: a bright run up a major chord that lands on a sparkling top note."""
    buf = zeros(1.6)
    run = [72, 76, 79, 84, 88]              # C5 E5 G5 C6 E6
    for k, nte in enumerate(run):
        mix_into(buf, bell(midi(nte), 1.2, 0.22 + 0.04 * k, 0.7), int(k * 0.085 * SR), 0.5)
    for nte in (84, 88, 91):                # the final chord rings
        mix_into(buf, bell(midi(nte), 1.2, 0.5, 0.5), int(0.45 * SR), 0.35)
    rng = random.Random(31)
    for k in range(8):
        f = 3000 * 2 ** (k / 8) * rng.uniform(0.98, 1.02)
        mix_into(buf, tone(f, 0.3, ((1, 1.0),), decay=0.06, attack=0.001), int((0.5 + k * 0.04) * SR), 0.15)
    return fade(normalize(buf, 0.6), 0, 0.2)


def brass(freq, seconds, vib=5.5):
    """A soft brassy note: a few odd-and-even partials with a slow swell and a little vibrato."""
    n = int(seconds * SR)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / SR
        ph += TAU * freq * (1 + 0.006 * math.sin(TAU * vib * t)) / SR
        env = min(1.0, t / 0.03) * (0.75 + 0.25 * math.exp(-t / 0.15)) * min(1.0, (seconds - t) / 0.08)
        out.append(env * (math.sin(ph) + 0.5 * math.sin(2 * ph) + 0.3 * math.sin(3 * ph) + 0.15 * math.sin(4 * ph)))
    return out


def s_jingle_b():
    """Praise jingle: "ta-da!", a short pick-up chord and a long bright one."""
    buf = zeros(1.5)
    for nte in (67, 71, 74):                # G major, short
        mix_into(buf, brass(midi(nte), 0.16), 0, 0.3)
    for nte in (72, 76, 79, 84):            # C major, held
        mix_into(buf, brass(midi(nte), 0.95), int(0.2 * SR), 0.28)
    mix_into(buf, bell(midi(96), 0.9, 0.3, 0.4), int(0.2 * SR), 0.3)
    return fade(normalize(lowpass(buf, 5000), 0.6), 0, 0.25)


# ----------------------------------------------------------------------------
# wordless praise voices: sung vowels made from a pulse train through formant filters
# ----------------------------------------------------------------------------
# Formants of a child's voice (Hz, about 1.2 x an adult's), per vowel.
VOWELS = {"a": (1000, 1500, 3100), "e": (600, 2300, 3200), "i": (380, 3000, 3700),
          "o": (600, 1000, 3000), "u": (420, 1000, 2900)}


def voice(rng, notes, breath=0.08):
    """notes: (seconds, f0 start, f0 end, vowel start, vowel end). A warm, wordless sung line."""
    src, f1, f2, f3 = [], [], [], []
    ph = 0.0
    for dur, a0, b0, va, vb in notes:
        n = int(dur * SR)
        fa, fb = VOWELS[va], VOWELS[vb]
        for i in range(n):
            t = i / max(1, n - 1)
            f0 = a0 + (b0 - a0) * (t * t * (3 - 2 * t))
            f0 *= 1 + 0.012 * math.sin(TAU * 6 * i / SR)
            ph += f0 / SR
            ph -= math.floor(ph)
            pulse = (1 - 2 * ph) * 0.6 + (1.0 if ph < 0.08 else 0.0)     # bright glottal-ish pulse
            env = min(1.0, i / (0.03 * SR)) * min(1.0, (n - i) / (0.05 * SR))
            src.append((pulse + breath * rng.uniform(-1, 1)) * env)
            f1.append(fa[0] + (fb[0] - fa[0]) * t)
            f2.append(fa[1] + (fb[1] - fa[1]) * t)
            f3.append(fa[2] + (fb[2] - fa[2]) * t)
    out = [0.0] * len(src)
    for freqs, gain, q in ((f1, 1.0, 5.0), (f2, 0.6, 7.0), (f3, 0.25, 8.0)):
        band = bandpass(src, lambda i, fr=freqs: fr[i], q=q)
        for i, v in enumerate(band):
            out[i] += v * gain
    return out


def claps(rng, seconds, count, start=0.0):
    buf = zeros(seconds)
    for _ in range(count):
        at = int(rng.uniform(start, seconds - 0.1) * SR)
        c = bandpass(noise(rng, 0.05), rng.uniform(900, 1600), q=1.2)
        for i in range(len(c)):
            c[i] *= math.exp(-i / SR / 0.012)
        mix_into(buf, c, at, rng.uniform(0.5, 1.0))
    return buf


def crowd(rng, seconds, voices=6, vowel="a"):
    """A few children cheering together: rising vowels at scattered pitches and starts."""
    buf = zeros(seconds)
    for _ in range(voices):
        f = rng.uniform(300, 480)
        d = seconds - rng.uniform(0.1, 0.35)
        line = voice(rng, [(d * 0.35, f * 0.9, f * 1.25, vowel, vowel), (d * 0.65, f * 1.25, f * 1.1, vowel, vowel)])
        mix_into(buf, line, int(rng.uniform(0, 0.12) * SR), rng.uniform(0.4, 0.7))
    return buf


def praise_cheer():
    rng = random.Random(41)
    buf = crowd(rng, 1.4, 6, "a")
    mix_into(buf, claps(rng, 1.4, 22, 0.15), 0, 0.5)
    return fade(normalize(buf, 0.7), 0.01, 0.25)


def praise_whee():
    rng = random.Random(42)
    buf = voice(rng, [(0.25, 420, 480, "u", "i"), (0.75, 480, 900, "i", "i")])
    return fade(normalize(buf, 0.7), 0.01, 0.2)


def praise_ooh_aah():
    rng = random.Random(43)
    buf = voice(rng, [(0.42, 330, 400, "o", "u"), (0.08, 400, 420, "u", "a"), (0.7, 500, 560, "a", "a")])
    return fade(normalize(buf, 0.7), 0.01, 0.2)


def praise_woo_hoo():
    rng = random.Random(44)
    buf = voice(rng, [(0.35, 380, 620, "u", "u"), (0.1, 620, 480, "u", "o"), (0.55, 520, 760, "u", "u")],
                breath=0.15)
    return fade(normalize(buf, 0.7), 0.01, 0.2)


def praise_hooray():
    rng = random.Random(45)
    buf = crowd(rng, 1.5, 5, "e")
    # a slide whistle going up over the cheer
    ph = 0.0
    n = int(0.6 * SR)
    for i in range(n):
        t = i / n
        ph += TAU * (900 + 1300 * t * t) / SR
        buf[int(0.2 * SR) + i] += 0.35 * math.sin(ph) * math.sin(math.pi * t)
    mix_into(buf, claps(rng, 1.5, 18, 0.3), 0, 0.45)
    return fade(normalize(buf, 0.7), 0.01, 0.25)


PRAISE_VOICES = [praise_cheer, praise_whee, praise_ooh_aah, praise_woo_hoo, praise_hooray]


EFFECTS = [
    ("click", s_click), ("pickup", s_pickup), ("water_loop", s_water_loop),
    ("scrub_loop", s_scrub_loop), ("brush_loop", s_brush_loop),
    ("dryer_loop", s_dryer_loop), ("chime", s_chime), ("sparkle", s_sparkle),
    ("pop", s_pop), ("car_engine", s_car_engine), ("music_loop", s_music_loop),
    ("locked", s_locked), ("jingle_a", s_jingle_a), ("jingle_b", s_jingle_b),
    ("shutter", s_shutter),
]


# ----------------------------------------------------------------------------
# encoding
# ----------------------------------------------------------------------------
# The rate each sound is stored at, where it is lower than the synthesis rate: half the rate is
# the highest frequency kept, so a sound goes lower only where what lies above that frequency is
# far under the whole sound (the share of its RMS above, measured on the 22050 Hz synthesis):
#   11025 Hz: the horns (-91 to -97 dB above 5.5 kHz) and the locked buzz (-75 dB);
#   16000 Hz: the music (-44 dB above 8 kHz), the drive (-37 dB), the jingles (-80, -44 dB) and
#             the praise voices (-38 to -43 dB).
# The noises (water, brush, scrub, dryer, sparkle) and the short clicks and pops keep 22050 Hz:
# their hiss and their attack lie up there. The game resamples each sound to its output's rate
# when it loads it.
FILE_RATES = {
    "horn_0": 11025, "horn_1": 11025, "horn_2": 11025, "horn_3": 11025, "locked": 11025,
    "music_loop": 16000, "drive_loop": 16000, "jingle_a": 16000, "jingle_b": 16000,
    "praise_0": 16000, "praise_1": 16000, "praise_2": 16000, "praise_3": 16000, "praise_4": 16000,
}


def encode(wav, ogg, quality):
    rate = FILE_RATES.get(os.path.splitext(os.path.basename(ogg))[0])
    if shutil.which("oggenc"):
        # fixed serial number: the same input gives the same bytes
        resample = ["--resample", str(rate)] if rate else []
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "20240"] + resample + ["-o", ogg, wav],
                       check=True)
    elif shutil.which("sox"):
        resample = ["rate", "-v", str(rate)] if rate else []
        subprocess.run(["sox", "-R", "-D", wav, "-C", str(quality), ogg] + resample, check=True)
    else:
        sys.exit("need oggenc (apt-get install vorbis-tools) or sox "
                 "(apt-get install sox libsox-fmt-all) to encode OGG")


def main():
    out_dir = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else OUT_DIR
    os.makedirs(out_dir, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="carwash_snd_")
    ok = True
    try:
        for name, fn in EFFECTS:
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, fn())
            encode(wav, os.path.join(out_dir, name + ".ogg"), 3)
            print("made", name + ".ogg")
        # The praise is wordless (a cheer, a "wheee", an "ooh-aah", a "woo-hoo", a hooray with a
        # whistle): every child understands it, whatever language they speak.
        for i, fn in enumerate(PRAISE_VOICES):
            wav = os.path.join(tmp, "praise_%d.wav" % i)
            write_wav(wav, fn())
            encode(wav, os.path.join(out_dir, "praise_%d.ogg" % i), 4)
            print("made praise_%d.ogg (%s)" % (i, fn.__name__))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
