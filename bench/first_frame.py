#!/usr/bin/env python3
"""Window start to first shown frame: from just before the program is started to its first
SDL_RenderPresent (marked by bench/reference/first_present_probe.cpp, preloaded; with a static
SDL, where the present cannot be caught, when OpenGL hands that picture to the X server). The game and,
when given, another build of it run in turn, run by run; medians and the ratio.

    DISPLAY=:31 python3 bench/first_frame.py --game build/default/app/carwash \\
        --probe build/default/bench/libfirst_present_probe.so [--base OTHER/carwash] [--runs 15]

--deaf-sound-server points the sound library at a sound server that takes the connection and
never answers (as a hung desktop sound service does): SDL's audio start then waits its full
time-out (30 s here) wherever it is called.
"""
import argparse
import os
import statistics
import subprocess
import sys
import socket
import tempfile
import threading
import time


def first_frame_ms(cmd, probe, mark):
    if os.path.exists(mark):
        os.remove(mark)
    env = dict(os.environ, LD_PRELOAD=probe, FIRST_PRESENT_FILE=mark)
    t0 = time.monotonic_ns()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if os.path.exists(mark):
                with open(mark) as f:
                    text = f.read().strip()
                if text:
                    return (int(text) - t0) / 1e6
            if p.poll() is not None:
                raise RuntimeError(f"{cmd[0]} ended ({p.returncode}) before a frame was shown")
            time.sleep(0.002)
        raise RuntimeError("no frame within 60 s")
    finally:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def deaf_sound_server(path):
    if os.path.exists(path):
        os.remove(path)
    s = socket.socket(socket.AF_UNIX)
    s.bind(path)
    s.listen(64)
    held = []

    def accept():
        while True:
            held.append(s.accept()[0])

    threading.Thread(target=accept, daemon=True).start()
    os.environ["PULSE_SERVER"] = "unix:" + path


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--base")
    ap.add_argument("--probe", required=True)
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--scene", default="MainMenu")
    ap.add_argument("--deaf-sound-server", action="store_true")
    a = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("first_frame.py: no display (start Xvfb and set DISPLAY)")
    probe = os.path.abspath(a.probe)
    work = tempfile.mkdtemp(prefix="carwash-first-")
    with open(os.path.join(work, "prefs.txt"), "w") as f:
        f.write("prefs 1\nConsentSet=0\nFirstTimeGamePlay=1\n")
    mark = os.path.join(work, "present")
    if a.deaf_sound_server:
        deaf_sound_server(os.path.join(work, "pulse.sock"))
    games = [("game", a.game)] + ([("base", a.base)] if a.base else [])
    ms = {n: [] for n, _ in games}
    for _ in range(a.runs):
        for n, exe in games:
            ms[n].append(first_frame_ms([exe, "--scene", a.scene, "--prefs", work, "--offline"], probe, mark))
    for n, _ in games:
        v = ms[n]
        print(f"{n}: first frame shown after {statistics.median(v):.0f} ms median (min {min(v):.0f}, max {max(v):.0f}, {len(v)} runs)")
    if a.base:
        r = [g / b for g, b in zip(ms["game"], ms["base"])]
        print(f"game/base: {statistics.median(r):.2f}x median of the run-by-run ratios")


if __name__ == "__main__":
    main()
