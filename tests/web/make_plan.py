#!/usr/bin/env python3
"""Write tests/web/plan.json: what the web test's finger does, one run round the whole loop.

    python3 tests/web/make_plan.py [BUILD_DIR]            # default: build/default
    python3 tests/web/make_plan.py --check [BUILD_DIR]    # fails when plan.json is out of date

The native game plays itself (`--autoplay`) headless at the drawable size of the test's phone
(844x390 CSS pixels at a pixel ratio of 2: 1688x780), from a first run (no preferences) until it
is back in the carousel, so the positions come from the scenes' own layout at that size. Its
presses and moves (`--record`) become gestures: taps and drags in window pixels, each with the
pause before it, grouped by scene. Each gesture also carries how many of the workshop's activity
lines ("Filled", "Removed") the log held before it and before the next one, so the test can tell
when a drag did its work and repeat it when the page's slower frames left it short, and the last
line of the game it waited for (a scene loaded, a full-screen ad opened, an activity ended).
Re-record after a change to a scene's layout or timing.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SIZE = (1688, 780)
FPS = 60.0


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    build = args[0] if args else os.path.join(ROOT, "build", "default")
    binary = os.path.join(build, "app", "carwash")
    with tempfile.TemporaryDirectory(prefix="carwash_plan_") as tmp:
        record, log = os.path.join(tmp, "run.replay"), os.path.join(tmp, "run.log")
        subprocess.run([binary, "--headless", "--autoplay", "--seed", "3", "--frames", "9000", "--size",
                        "%dx%d" % SIZE, "--prefs", os.path.join(tmp, "prefs"), "--photos",
                        os.path.join(tmp, "photos"), "--record", record, "--log", log],
                       check=True, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy"))
        with open(log) as f:
            log_lines = f.read().splitlines()
        with open(record) as f:
            events = [l.split() for l in f if l.strip() and not l.startswith("#")]

    # Scenes in order with their first frame; the run ends a second after it is back in the carousel.
    # The log's presses are the recording's presses, one for one and in the same order. Before
    # each press: the activity lines so far, and the last line of the game that the press waited
    # for (a scene, a full-screen ad, an activity's end) with how often it had been logged.
    scenes, outcomes, syncs, done = [], [], [], 0
    counts, last_sync = {}, None
    for l in log_lines:
        m = re.match(r'INFO: Autoplay: scene "([^"]+)" from frame (\d+)', l)
        if m:
            scenes.append((m.group(1), int(m.group(2))))
        m = re.match(r"INFO: Autoplay: press at frame (\d+)", l)
        if m:
            outcomes.append(done)
            syncs.append({"line": last_sync, "count": counts.get(last_sync, 0)} if last_sync else None)
        if l in ("INFO: Filled", "INFO: Removed"):
            done += 1
        if re.match(r'INFO: (Loading scene ".*"|Handle\w*(Opened|Closed) event received|Filled|Removed|1st Time Play)$', l):
            last_sync = l[len("INFO: "):]
            counts[last_sync] = counts.get(last_sync, 0) + 1
    back = [f for name, f in scenes if name == "CarSelection"]
    if len(back) < 2:
        sys.exit("the run did not come back to the carousel within 9000 frames")
    end = back[1]

    # Gestures: a press, the moves while it is held, its release.
    gestures, current, presses = [], None, 0
    for e in events:
        frame, kind = int(e[0]), e[1]
        if frame >= end:
            break
        if kind == "mouse-down":
            presses += 1
            current = {"press": presses - 1, "down": frame, "points": [[float(e[2]), float(e[3])]], "frames": [frame]}
        elif kind == "mouse-move" and current:
            current["points"].append([float(e[2]), float(e[3])])
            current["frames"].append(frame)
        elif kind == "mouse-up" and current:
            current["points"].append([float(e[2]), float(e[3])])
            current["frames"].append(frame)
            current["up"] = frame
            gestures.append(current)
            current = None

    def scene_of(frame):
        name, start = scenes[0]
        for n, f in scenes:
            if f <= frame:
                name, start = n, f
        return name, start

    plan = {"size": list(SIZE), "scenes": []}
    last_end = 0
    for g in gestures:
        name, start = scene_of(g["down"])
        if not plan["scenes"] or plan["scenes"][-1]["name"] != name or plan["scenes"][-1]["start"] != start:
            plan["scenes"].append({"name": name, "start": start, "gestures": []})
            last_end = start
        moved = max(abs(p[0] - g["points"][0][0]) + abs(p[1] - g["points"][0][1]) for p in g["points"])
        gesture = {
            "kind": "drag" if moved > 30 else "tap",
            "pause": round((g["down"] - last_end) / FPS, 3),
            "points": [[round(x, 1), round(y, 1)] for x, y in g["points"]],
            # seconds of each point after the press
            "times": [round((f - g["down"]) / FPS, 3) for f in g["frames"]],
            "sync": syncs[g["press"]],
            "before": outcomes[g["press"]],
            "after": outcomes[g["press"] + 1] if g["press"] + 1 < len(outcomes) else done,
        }
        plan["scenes"][-1]["gestures"].append(gesture)
        last_end = g["up"]
    for s in plan["scenes"]:
        del s["start"]
    out = os.path.join(HERE, "plan.json")
    text = json.dumps(plan, indent=None, separators=(",", ":")) + "\n"
    if check:
        with open(out) as f:
            if f.read() != text:
                sys.exit("%s is out of date: a scene's layout or timing changed; re-record it with "
                         "python3 tests/web/make_plan.py" % os.path.relpath(out, ROOT))
        print("plan.json matches the scenes")
        return
    with open(out, "w") as f:
        f.write(text)
    print("wrote", out, sum(len(s["gestures"]) for s in plan["scenes"]), "gestures in", len(plan["scenes"]), "scenes")


if __name__ == "__main__":
    main()
