#!/usr/bin/env python3
"""Process start-up: a headless run of one frame (`--headless --frames 1`) and `--help` alone,
timed from outside as whole processes (wall and CPU time from the kernel's accounting of each
finished child), with the number of shared libraries the program loads. The game and, when
given, another build of it run in turn, run by run; medians and the run-by-run ratio.

    python3 bench/start_up.py --game build/default/app/carwash [--base OTHER/carwash] [--runs 21] [--phases]

The first run of each is a warm-up and not counted (it pages the libraries in). --phases runs the
game's headless frame again with CARWASH_START_TIMES set and prints the median time of each mark
its start makes (milliseconds since main; the main thread's, and each scene check's end).
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

CASES = {"one headless frame": ["--headless", "--frames", "1"], "--help": ["--help"]}


def timed(cmd):
    """(wall ms, cpu ms) of one run of `cmd`, its output thrown away."""
    t0 = time.monotonic_ns()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         env=dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy"))
    _, status, usage = os.wait4(p.pid, 0)
    wall = (time.monotonic_ns() - t0) / 1e6
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"start_up.py: {' '.join(cmd)} failed ({os.waitstatus_to_exitcode(status)})")
    return wall, (usage.ru_utime + usage.ru_stime) * 1000


def phases(exe, prefs, runs):
    """Median ms of each start mark over `runs` headless frames, in the order first seen."""
    marks = {}
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy", CARWASH_START_TIMES="1")
    for _ in range(runs + 1):
        err = subprocess.run([exe, *CASES["one headless frame"], "--prefs", prefs], capture_output=True, text=True,
                             env=env).stderr
        for line in err.splitlines():
            m = re.match(r"start:\s+([\d.]+) ms\s+thread (\d+)\s+(.*)$", line)
            if m and (m.group(2) == "0" or m.group(3).startswith("check: told")):
                marks.setdefault(m.group(3), []).append(float(m.group(1)))
    for what, times in sorted(marks.items(), key=lambda m: statistics.median(m[1])):
        print(f"  {statistics.median(times):7.2f} ms  {what} ({len(times)} runs)")


def libraries(exe):
    out = subprocess.run(["ldd", exe], capture_output=True, text=True, check=True).stdout
    return len([line for line in out.splitlines() if line.strip()])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--base")
    ap.add_argument("--runs", type=int, default=21)
    ap.add_argument("--phases", action="store_true")
    a = ap.parse_args()
    prefs = tempfile.mkdtemp(prefix="carwash-start-")
    builds = [("game", a.game)] + ([("base", a.base)] if a.base else [])
    for name, exe in builds:
        print(f"{name}: {exe}, {libraries(exe)} shared libraries (ldd)")
    for case, args in CASES.items():
        runs = {name: [] for name, _ in builds}
        for i in range(a.runs + 1):
            for name, exe in builds:
                sample = timed([exe, *args, "--prefs", prefs] if case != "--help" else [exe, *args])
                if i > 0:
                    runs[name].append(sample)
        for name, _ in builds:
            wall = [w for w, _ in runs[name]]
            cpu = [c for _, c in runs[name]]
            print(f"{case}, {name}: {statistics.median(wall):.1f} ms wall median (min {min(wall):.1f}, "
                  f"max {max(wall):.1f}), {statistics.median(cpu):.1f} ms CPU, {len(wall)} runs")
        if a.base:
            ratio = statistics.median(g[0] / b[0] for g, b in zip(runs["game"], runs["base"]))
            print(f"{case}, game/base: {ratio:.2f}x wall, median of the run-by-run ratios")
    if a.phases:
        print("one headless frame, game, where its start is (CARWASH_START_TIMES):")
        phases(a.game, prefs, a.runs)


if __name__ == "__main__":
    main()
