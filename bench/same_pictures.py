#!/usr/bin/env python3
"""Every scene drawn by two builds of the game, compared pixel by pixel: each scene started on its
own and shot after a few frames, and the recorded whole-game run shot at frames along it (every
scene as the player meets it). Prints the differing pixels of each picture; exit 1 if any differ.

    python3 bench/same_pictures.py build/default/app/carwash OTHER/build/default/app/carwash
"""
import os
import subprocess
import sys
import tempfile

SCENES = ["MainMenu", "Loading", "CarSelection", "Road", "Workshop", "AdTest", "Demo"]
REPLAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "play", "whole_game_run2.replay")
REPLAY_FRAMES = [60, 130, 330, 400, 1130, 1700, 2230, 2430, 3000, 4000, 5000, 5100, 5470]


def shoot(exe, args, out, prefs):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = [exe, "--headless", "--prefs", prefs, "--seed", "3", "--offline", "--screenshot", out] + args
    r = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return r.returncode == 0


def differing(a, b):
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (ValueError, IndexError):
        return -1


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    a, b = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="carwash-same-")
    shots = [(f"scene {s}", ["--scene", s, "--frames", "90"]) for s in SCENES]
    shots += [(f"run frame {f}", ["--replay", REPLAY, "--frames", str(f)]) for f in REPLAY_FRAMES]
    bad = 0
    for name, args in shots:
        pa, pb = os.path.join(work, "a.png"), os.path.join(work, "b.png")
        ok = True
        for exe, out, tag in ((a, pa, "a"), (b, pb, "b")):
            prefs = os.path.join(work, "prefs-" + tag)
            os.makedirs(prefs, exist_ok=True)
            with open(os.path.join(prefs, "prefs.txt"), "w") as f:
                f.write("prefs 1\nConsentSet=0\nFirstTimeGamePlay=1\n")
            ok = shoot(exe, args, out, prefs) and ok
        n = differing(pa, pb) if ok else -1
        bad += n != 0
        print(f"{name:<16} {'cannot draw' if not ok else str(n) + ' differing pixels'}", flush=True)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
