#!/usr/bin/env python3
"""Remake the screenshots of the README and docs/playing.md (docs/screenshots/*.png): the game
played headless from the recorded whole-game runs (tests/play/whole_game_run1/2.replay), cut at a
moment of each scene.

    python3 tools/make_screenshots.py [BUILD_DIR]              # default: build/default
    python3 tools/make_screenshots.py --languages [BUILD_DIR]

Run it after a change that shows: the pictures are committed so that the pages show them.

--languages shows the grown-ups' three questions (the ads question, the privacy notice, the
home question) in every language of assets/lang at 16:9 (1280x720) and in portrait (720x1280):
each picture in BUILD_DIR/language-shots/<shape>/<code>-<question>.png, and one contact sheet
per shape in docs/screenshots/languages-16x9.jpg and languages-portrait.jpg (ImageMagick's
montage). The taps are placed for each shape from the scenes' layout (the UI canvases expand
from 1280x720 units; the settings button sits 80 units in from the top-right corner).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue  # noqa: E402
import settings_overlay  # noqa: E402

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


LANGUAGE_SHAPES = [("16x9", (1280, 720)), ("portrait", (720, 1280))]
QUESTIONS = ["ads-question", "privacy-notice", "home-question"]


def tap_script(path, taps, end):
    """An input file: a tap (press, release two frames later) at each (frame, (x, y))."""
    lines = []
    for frame, (x, y) in taps:
        lines += ["%d mouse-down %.1f %.1f" % (frame, x, y), "%d mouse-up %.1f %.1f" % (frame + 2, x, y)]
    with open(path, "w") as f:
        f.write("\n".join(lines + ["# end: %d frames" % end]) + "\n")


def language_shots(binary, tmp, out_dir):
    """The three questions in every language at every shape; returns {shape: [(code, [files])]}."""
    shots = {}
    for shape, (w, h) in LANGUAGE_SHAPES:
        k = min(w / 1280.0, h / 720.0)

        def ui(x, y):
            return (w / 2.0 + x * k, h / 2.0 - y * k)

        gear_x = w + settings_overlay.CORNER_OFFSET[0] * k
        gear_y = -settings_overlay.CORNER_OFFSET[1] * k
        decline = os.path.join(tmp, "decline-%s.replay" % shape)
        # The question takes no press in its first moments: the grown-up reads it first.
        tap_script(decline, [(70, ui(180, -130))], 120)  # "Consent UI/.../Decline"
        home = os.path.join(tmp, "home-%s.replay" % shape)
        tap_script(home, [(40, (gear_x, gear_y)), (80, (gear_x, gear_y + 2 * settings_overlay.GAP * k))], 125)
        os.makedirs(os.path.join(out_dir, shape), exist_ok=True)
        shots[shape] = []
        for code in catalogue.codes():
            files = [os.path.join(out_dir, shape, "%s-%s.png" % (code, q)) for q in QUESTIONS]
            runs = [([], 90), (["--replay", decline], 120), (["--scene", "Workshop", "--car", "0", "--replay", home], 125)]
            for (extra, frames), shot in zip(runs, files):
                prefs = os.path.join(tmp, "prefs-%s-%s-%s" % (shape, code, os.path.basename(shot)))
                subprocess.run([binary, "--headless", "--lang", code, "--size", "%dx%d" % (w, h), "--prefs", prefs,
                                "--frames", str(frames), "--screenshot", shot] + extra,
                               check=True, stderr=subprocess.DEVNULL, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
            shots[shape].append((code, files))
            print("wrote", os.path.relpath(os.path.join(out_dir, shape), ROOT), code)
    return shots


def contact_sheets(shots):
    """One picture per shape: a row per language at 16:9, a column per language in portrait."""
    for shape, rows in shots.items():
        portrait = shape == "portrait"
        tiles = []
        if portrait:
            for q in range(len(QUESTIONS)):
                tiles += [(files[q], code) for code, files in rows]
            tile, columns = "216x384", len(rows)
        else:
            for code, files in rows:
                tiles += [(f, code) for f in files]
            tile, columns = "400x225", len(QUESTIONS)
        out = os.path.join(OUT, "languages-%s.jpg" % shape)
        args = ["montage"]
        for f, code in tiles:
            args += ["-label", "%s  %s" % (code, os.path.basename(f)[len(code) + 1:-4]), f]
        args += ["-tile", "%dx" % columns, "-geometry", tile + "+6+6", "-pointsize", "16", "-background", "#f4f1ea",
                 "-quality", "88", out]
        subprocess.run(args, check=True)
        print("wrote", os.path.relpath(out, ROOT))


def languages(build):
    binary = os.path.join(build, "app", "carwash")
    tmp = tempfile.mkdtemp(prefix="carwash_lang_shots_")
    try:
        contact_sheets(language_shots(binary, tmp, os.path.join(build, "language-shots")))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    if "--languages" in sys.argv[1:]:
        rest = [a for a in sys.argv[1:] if a != "--languages"]
        return languages(rest[0] if rest else os.path.join(ROOT, "build", "default"))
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
