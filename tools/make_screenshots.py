#!/usr/bin/env python3
"""Remake the screenshots of the README and docs/playing.md (docs/screenshots/*.png): the game
played headless from the recorded whole-game runs (tests/play/whole_game_run1/2.replay), cut at a
moment of each scene.

    python3 tools/make_screenshots.py [BUILD_DIR]    # default: build/default

Run it after a change that shows: the pictures are committed so that the pages show them.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAY = os.path.join(ROOT, "tests", "play")
OUT = os.path.join(ROOT, "docs", "screenshots")


def scenes(replay):
    with open(replay) as f:
        return [(m.group(1), int(m.group(2))) for m in re.finditer(r"# scene (\S+) from frame (\d+)", f.read())]


def shoot(binary, replay, prefs, frame, out):
    subprocess.run([binary, "--headless", "--prefs", prefs, "--replay", replay, "--frames", str(frame),
                    "--screenshot", out], check=True, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    print("wrote", os.path.relpath(out, ROOT), "(frame %d)" % frame)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "default")
    binary = os.path.join(build, "app", "carwash")
    os.makedirs(OUT, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="carwash_shots_")
    try:
        run1 = os.path.join(PLAY, "whole_game_run1.replay")
        run2 = os.path.join(PLAY, "whole_game_run2.replay")
        # The first run's questions, on a device that has never run the game.
        shoot(binary, run1, os.path.join(tmp, "fresh"), 60, os.path.join(OUT, "first-run.png"))
        # The second run, from the first run's preferences.
        after1 = os.path.join(tmp, "after1")
        subprocess.run([binary, "--headless", "--prefs", after1, "--replay", run1, "--frames", "100000"],
                       check=True, stderr=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        s = scenes(run2)
        start = {name: f for name, f in reversed(s)}  # first frame of each scene
        ends = {s[i][0]: s[i + 1][1] for i in range(len(s) - 1)}
        picks = [("main-menu", start["MainMenu"] + 45),
                 ("loading", start["Loading"] + 130),
                 ("carousel", (start["CarSelection"] + ends["CarSelection"]) // 2),
                 ("road", ends["Road"] - 20),
                 ("workshop", start["Workshop"] + 700),
                 ("workshop-done", ends["Workshop"] - 70)]
        for name, frame in picks:
            prefs = os.path.join(tmp, name)
            shutil.copytree(after1, prefs)
            shoot(binary, run2, prefs, frame, os.path.join(OUT, name + ".png"))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
