#!/usr/bin/env python3
"""CPU of a scene at rest, set beside the reference window (bench/reference/idle_reference.cpp).

Each scene starts in a window, is left alone until it has settled (its entrance played, the
road's drive over), and then its process CPU (every thread: the game, the GL driver's) is read
from /proc over the measuring window. The reference clears and presents at the same size and
rate and is measured the same way, alternately with the game, so a machine whose speed drifts
moves both. Medians over the runs; the ratio is taken run by run.

    DISPLAY=:31 python3 bench/idle_cost.py --game build/default/app/carwash \\
        --reference build/default/bench/idle_reference [--base OTHER/carwash] [--runs 3]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# Scene, seconds to settle (the road's drive runs 17 seconds before it stops).
SCENES = [("MainMenu", 4), ("CarSelection", 4), ("Road", 20), ("Workshop", 4)]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / tick  # utime, stime


def measure(cmd, settle, seconds, env):
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        if p.poll() is not None:
            raise RuntimeError(f"{cmd[0]} ended early ({p.returncode})")
        c0, t0 = cpu_seconds(p.pid), time.monotonic()
        time.sleep(seconds)
        c1, t1 = cpu_seconds(p.pid), time.monotonic()
        return 100.0 * (c1 - c0) / (t1 - t0)
    finally:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--base", help="another build of the game, measured in the same runs")
    ap.add_argument("--reference", required=True)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=5.0)
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--fps", default="60")
    ap.add_argument("--scene", action="append", help="only these scenes")
    a = ap.parse_args()
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("idle_cost.py: no display (start Xvfb and set DISPLAY)")
    prefs = tempfile.mkdtemp(prefix="carwash-idle-")
    with open(os.path.join(prefs, "prefs.txt"), "w") as f:
        f.write("prefs 1\nConsentSet=0\nFirstTimeGamePlay=1\n")  # a second run: straight to the menu
    env = dict(os.environ)
    ref = [a.reference, "--size", a.size, "--fps", a.fps]
    games = [("game", a.game)] + ([("base", a.base)] if a.base else [])
    print(f"{'scene':<14}" + "".join(f"{n + ' %CPU':>12}{n + '/ref':>10}" for n, _ in games) + f"{'ref %CPU':>10}")
    for scene, settle in SCENES:
        if a.scene and scene not in a.scene:
            continue
        cpu = {n: [] for n, _ in games}
        ratio = {n: [] for n, _ in games}
        refs = []
        for _ in range(a.runs):
            r = measure(ref, 2, a.seconds, env)
            refs.append(r)
            for n, exe in games:
                cmd = [exe, "--scene", scene, "--size", a.size, "--fps", a.fps, "--prefs", prefs, "--offline"]
                g = measure(cmd, settle, a.seconds, env)
                cpu[n].append(g)
                ratio[n].append(g / max(r, 0.1))
        line = f"{scene:<14}"
        for n, _ in games:
            line += f"{statistics.median(cpu[n]):>12.1f}{statistics.median(ratio[n]):>9.2f}x"
        print(line + f"{statistics.median(refs):>10.1f}", flush=True)


if __name__ == "__main__":
    main()
