#!/usr/bin/env python3
"""Resident memory of one process over many autoplay loops: the game plays itself headless (the
photo of each loop read back from the offscreen picture) and its resident set is read from /proc
as the loops go by. Prints the resident MB after each loop count asked for, and the ratio of the
last to the first; with --base, another build runs beside it on the same loops.

    python3 bench/long_run_memory.py --game build/default/app/carwash [--base OTHER/carwash] \\
        [--loops 10,100,1000]
"""
import argparse
import os
import re
import subprocess
import tempfile
import threading
import time

FRAMES_PER_LOOP_GUESS = 7000


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        m = re.search(r"VmRSS:\s+(\d+) kB", f.read())
    return int(m.group(1)) / 1024 if m else 0.0


def run(exe, loops, out, tag):
    work = tempfile.mkdtemp(prefix=f"carwash-mem-{tag}-")
    with open(os.path.join(work, "prefs.txt"), "w") as f:
        f.write("prefs 1\nConsentSet=0\nFirstTimeGamePlay=1\n")
    log = os.path.join(work, "log.txt")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = [exe, "--headless", "--autoplay", "--seed", "1", "--frames", str(max(loops) * FRAMES_PER_LOOP_GUESS * 2),
           "--prefs", work, "--photos", os.path.join(work, "photos"), "--log", log, "--verbose"]
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    want = sorted(loops)
    seen = 0
    while want and p.poll() is None:
        time.sleep(0.2)
        try:
            with open(log) as f:
                # one saved photo a loop
                seen = f.read().count("Photo saved")
        except OSError:
            continue
        while want and seen >= want[0]:
            out[(tag, want.pop(0))] = resident_mb(p.pid)
    p.kill()
    p.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--base")
    ap.add_argument("--loops", default="10,100,1000")
    a = ap.parse_args()
    loops = [int(x) for x in a.loops.split(",")]
    out = {}
    runs = [("game", a.game)] + ([("base", a.base)] if a.base else [])
    threads = [threading.Thread(target=run, args=(exe, loops, out, tag)) for tag, exe in runs]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for tag, _ in runs:
        line = " ".join(f"loop {n}: {out.get((tag, n), float('nan')):.1f} MB" for n in loops)
        first, last = out.get((tag, loops[0])), out.get((tag, loops[-1]))
        ratio = f"  ({last / first:.2f}x loop {loops[0]})" if first and last else ""
        print(f"{tag}: {line}{ratio}")


if __name__ == "__main__":
    main()
