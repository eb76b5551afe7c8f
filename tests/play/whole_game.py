#!/usr/bin/env python3
"""Write whole_game_run1.replay and whole_game_run2.replay: the first two runs of the game on one
device, each played once round the whole loop (main menu, carousel, road, workshop to its photo
and back to the carousel), recorded from the game playing itself (`--autoplay`).

    python3 tests/play/whole_game.py [BUILD_DIR]    # default: build/default

The first run starts with no preferences (the consent question and the privacy notice come up);
the second keeps the first run's preferences. Each file ends with a comment per scene the run
went through ("# scene NAME from frame N") and "# end: N", which WholeGameTest.cpp reads to cut
screenshots and to know how long to run. Re-record after a change to a scene's layout or timing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def run(binary, prefs, photos, frames, record, log):
    subprocess.run([binary, "--headless", "--autoplay", "--seed", "3", "--frames", str(frames), "--prefs", prefs,
                    "--photos", photos, "--record", record, "--log", log],
                   check=True, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy"))
    with open(log) as f:
        return [(m.group(1), int(m.group(2)))
                for m in re.finditer(r'Autoplay: scene "([^"]+)" from frame (\d+)', f.read())]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "default")
    binary = os.path.join(build, "app", "carwash")
    tmp = tempfile.mkdtemp(prefix="carwash_whole_")
    try:
        prefs = os.path.join(tmp, "prefs")
        for n in (1, 2):
            # Once long enough to see the loop close, to learn its length; then exactly that long
            # (the game and its player are deterministic, so the second run repeats the first).
            probe_prefs = os.path.join(tmp, "probe%d" % n)
            if os.path.isdir(prefs):
                shutil.copytree(prefs, probe_prefs)
            scenes = run(binary, probe_prefs, os.path.join(tmp, "photos"), 9000, os.path.join(tmp, "probe.replay"),
                         os.path.join(tmp, "probe.log"))
            back = [f for name, f in scenes if name == "CarSelection"]
            if len(back) < 2:
                sys.exit("run %d did not come back to the carousel within 9000 frames" % n)
            end = back[1] + 60
            out = os.path.join(HERE, "whole_game_run%d.replay" % n)
            scenes = run(binary, prefs, os.path.join(tmp, "photos"), end, out, os.path.join(tmp, "run.log"))
            with open(out) as f:
                recorded = f.read().splitlines()
            header = [l for l in recorded[:1] if l.startswith("# input")]
            body = [l for l in recorded if not l.startswith("#")]
            head = header + ["# The whole game, run %d of two on one device: recorded from --autoplay by whole_game.py." % n]
            tail = ["# scene %s from frame %d" % s for s in scenes if s[1] < end] + ["# end: %d" % end]
            with open(out, "w") as f:
                f.write("\n".join(head + body + tail) + "\n")
            print("wrote", out, end, "frames")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
