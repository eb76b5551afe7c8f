#!/usr/bin/env python3
"""Write whole_game_keys.replay, whole_game_scan.replay, whole_game_pad.replay and
whole_game_taps.replay: the first run of the game on a new device, played once round the whole
loop (first-run questions, main menu, carousel, road, workshop with every activity, a sticker, a
photo and back to the carousel) without dragging anything, recorded from the game playing
itself (`--autoplay-with HANDS`):

    keys  the arrow keys and Enter only
    scan  the single key Space, with scanning on (the fast pace)
    pad   a gamepad's d-pad and A only
    taps  taps only (a press and a release on the same spot): the tools work by themselves

    python3 tests/play/whole_game_hands.py [BUILD_DIR]    # default: build/default

Each file starts with "# prefs KEY=VALUE" lines for what the preferences hold before the run
(scanning's pace), and ends with a comment per scene ("# scene NAME from frame N") and
"# end: N"; HandsReplayTest.cpp reads them. Re-record after a change to a scene's layout or
timing, or to the focus.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
HANDS = {"keys": {}, "scan": {"ScanningPace": 3}, "pad": {}, "taps": {}}


def run(binary, hands, prefs, photos, frames, record, log, stored):
    os.makedirs(prefs, exist_ok=True)
    if stored:
        with open(os.path.join(prefs, "prefs.txt"), "w") as f:
            f.write("prefs 1\n" + "".join("%s=%d\n" % kv for kv in sorted(stored.items())))
    subprocess.run([binary, "--headless", "--autoplay-with", hands, "--seed", "3", "--frames", str(frames),
                    "--prefs", prefs, "--photos", photos, "--record", record, "--log", log],
                   check=True, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy"))
    with open(log) as f:
        return [(m.group(1), int(m.group(2)))
                for m in re.finditer(r'Autoplay: scene "([^"]+)" from frame (\d+)', f.read())]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "default")
    binary = os.path.join(build, "app", "carwash")
    only = sys.argv[2:] or sorted(HANDS)
    tmp = tempfile.mkdtemp(prefix="carwash_hands_")
    try:
        for hands in only:
            stored = HANDS[hands]
            # Once long enough to see the loop close, to learn its length; then exactly that long.
            scenes = run(binary, hands, os.path.join(tmp, hands + "-probe"), os.path.join(tmp, "photos"), 40000,
                         os.path.join(tmp, "probe.replay"), os.path.join(tmp, "probe.log"), stored)
            back = [f for name, f in scenes if name == "CarSelection"]
            if len(back) < 2:
                sys.exit("%s: the run did not come back to the carousel within 40000 frames" % hands)
            end = back[1] + 60
            out = os.path.join(HERE, "whole_game_%s.replay" % hands)
            scenes = run(binary, hands, os.path.join(tmp, hands), os.path.join(tmp, "photos"), end, out,
                         os.path.join(tmp, "run.log"), stored)
            with open(out) as f:
                recorded = f.read().splitlines()
            header = [l for l in recorded[:1] if l.startswith("# input")]
            body = [l for l in recorded if not l.startswith("#")]
            head = header + ["# The whole game's first run played by %s, recorded from --autoplay-with %s by "
                             "whole_game_hands.py." % (hands, hands)]
            head += ["# prefs %s=%d" % kv for kv in sorted(stored.items())]
            tail = ["# scene %s from frame %d" % s for s in scenes if s[1] < end] + ["# end: %d" % end]
            with open(out, "w") as f:
                f.write("\n".join(head + body + tail) + "\n")
            print("wrote", out, end, "frames")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
