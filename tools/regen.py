#!/usr/bin/env python3
"""Run every generator of the game's scenes, art and sounds, or check that they reproduce what is
committed in assets/.

    python3 tools/regen.py            # run them all: assets/ is rewritten where it drifted
    python3 tools/regen.py --check    # run them all into a temporary copy of the tree and compare
                                      # every file they write with assets/, byte for byte

A check that fails lists each file that differs from its committed copy, each file a generator
writes that is not committed, each committed file that no generator writes, and each generator
in tools/ that is not in the list below. Whoever changes a generator must run it and commit its
output; whoever changes a shared helper (tools/art/, scene_json.py, settings_overlay.py) must run
them all: that is what this script is for.

The check runs the generators exactly as a developer does (no arguments, each writing into the
assets/ next to its own tools/ folder), in a copy of tools/ beside an empty assets/, so that a
file a generator no longer writes is not hidden by the committed copy. The sounds are encoded
with oggenc (Debian package vorbis-tools), whose fixed stream serial makes them repeatable;
without it the check says so and fails.
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Every generator, in the order they must run (the scene generators come last: a scene names art).
GENERATORS = [
    "make_art.py",
    "make_menu_art.py",
    "make_road_art.py",
    "make_access_art.py",
    "make_sounds.py",
    "make_road_sounds.py",
    "make_adtest_scene.py",
    "make_loading_scene.py",
    "make_main_menu_scene.py",
    "make_road_scenes.py",
    "make_workshop_scene.py",
]
# Scripts named like generators that write nothing into assets/.
NOT_GENERATORS = {
    "make_screenshots.py": "plays the built game and writes the pictures of docs/",
    "make_web_icons.py": "draws the web page's icons into web/icons/ with the built game",
}
# The folders of assets/ that the generators own, and the files there written by hand.
GENERATED_FOLDERS = ["art", "audio", "scenes"]
HAND_WRITTEN = {
    "scenes/Demo.json": "the runtime's demonstration scene, written by hand for its tests",
}
# Folders of assets/ written by hand that generators read: the word catalogues, whose English
# words the scene generators put into the scenes (tools/catalogue.py).
GENERATOR_INPUTS = ["lang"]


NO_OGGENC = "oggenc is missing (apt-get install vorbis-tools): the sounds cannot be reproduced without it"


def files_under(root):
    out = set()
    for folder in GENERATED_FOLDERS:
        base = os.path.join(root, folder)
        for dirpath, _, names in os.walk(base):
            for name in names:
                out.add(os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/"))
    return out


def unlisted_generators(tools):
    found = {f for f in os.listdir(tools) if f.startswith("make_") and f.endswith(".py")}
    return sorted(found - set(GENERATORS) - set(NOT_GENERATORS))


def run_all(tree):
    """Runs every generator of `tree`/tools with no arguments; returns the failures' messages."""
    failures = []
    for g in GENERATORS:
        r = subprocess.run([sys.executable, os.path.join(tree, "tools", g)], cwd=tree,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if r.returncode != 0:
            failures.append("%s failed (exit %d): %s" % (g, r.returncode, r.stderr.strip()[-2000:]))
    return failures


def compare(fresh, committed):
    """The problems found comparing the generated tree `fresh` with the committed `committed`."""
    made, kept = files_under(fresh), files_under(committed)
    problems = []
    for rel in sorted(made & kept):
        if not filecmp.cmp(os.path.join(fresh, rel), os.path.join(committed, rel), shallow=False):
            problems.append("assets/%s: differs from what its generator writes" % rel)
    for rel in sorted(made - kept):
        problems.append("assets/%s: written by a generator but not committed" % rel)
    for rel in sorted(kept - made - set(HAND_WRITTEN)):
        problems.append("assets/%s: committed but no generator writes it" % rel)
    return problems


def check(root):
    problems = ["tools/%s: a generator missing from tools/regen.py's list" % g
                for g in unlisted_generators(os.path.join(root, "tools"))]
    if not shutil.which("oggenc"):
        return problems + [NO_OGGENC]
    with tempfile.TemporaryDirectory(prefix="carwash_regen_") as tree:
        shutil.copytree(os.path.join(root, "tools"), os.path.join(tree, "tools"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        for folder in GENERATED_FOLDERS:
            os.makedirs(os.path.join(tree, "assets", folder))
        for folder in GENERATOR_INPUTS:
            if os.path.isdir(os.path.join(root, "assets", folder)):
                shutil.copytree(os.path.join(root, "assets", folder), os.path.join(tree, "assets", folder))
        problems += run_all(tree)
        problems += compare(os.path.join(tree, "assets"), os.path.join(root, "assets"))
    return problems


def main(argv):
    root = ROOT
    if "--root" in argv:  # the tree to check (the tests check a prepared copy)
        root = os.path.abspath(argv[argv.index("--root") + 1])
    if "--check" in argv:
        problems = check(root)
        for p in problems:
            print(p)
        if problems:
            print("%d problem(s): run python3 tools/regen.py, look at what changed and commit it"
                  % len(problems))
            return 1
        print("every generator reproduces its committed output")
        return 0
    if not shutil.which("oggenc"):
        print(NO_OGGENC)
        return 1
    failures = run_all(root)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
