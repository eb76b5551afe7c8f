#!/usr/bin/env python3
"""Write the web page's icons into web/icons/: the home screen's 192 and 512 px icons, a 512 px
maskable one (its car inside the middle 80 %, which every launcher's mask keeps) and a 48 px
favicon. They are the game's own art drawn by the game itself: a small scene (the first car on
the main menu's sky) shot by the native program with --headless --screenshot, then cut to a
palette of 256 colours (ImageMagick's convert): flat cartoon colours lose nothing to the eye, and
a page's first visit downloads the icons at half the bytes. zopflipng then packs each file
tighter with the same pixels (2.8 KB less over the four).

    python3 tools/make_web_icons.py [BUILD_DIR]    # default: build/default (./dev build first)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

from scene_json import obj

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUT = os.path.join(ROOT, "web", "icons")
# The main menu's sky (tools/make_main_menu_scene.py).
SKY = [0.55, 0.8, 0.95, 1]

# name, pixels, the car's scale: the car is 8 units wide at scale 1 in a view 10 units tall.
ICONS = [
    ("icon-192.png", 192, 1.05),
    ("icon-512.png", 512, 1.05),
    ("icon-maskable-512.png", 512, 0.78),
    ("favicon-48.png", 48, 1.15),
]


def scene(scale):
    tyre = "art/cars/tyre_clean.svg@160x160"
    car = obj("Car", [{"type": "SpriteRenderer", "sprite": "art/cars/car0_body.svg@800x400", "sortingOrder": 1}],
              [obj("Rear Tyre", [{"type": "SpriteRenderer", "sprite": tyre, "sortingOrder": 2}], position=[-2.0, -1.2, 0]),
               obj("Front Tyre", [{"type": "SpriteRenderer", "sprite": tyre, "sortingOrder": 2}], position=[2.0, -1.2, 0])],
              position=[0, 0.45 * scale, 0], scale=[scale, scale, 1])
    return {"sortingLayers": [{"name": "Default", "order": 0}],
            "objects": [obj("Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": SKY}],
                            tag="MainCamera", position=[0, 0, -10]), car]}


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "default")
    binary = os.path.join(build, "app", "carwash")
    if not shutil.which("convert"):
        sys.exit("make_web_icons: ImageMagick's convert is missing (apt-get install imagemagick)")
    if not shutil.which("zopflipng"):
        sys.exit("make_web_icons: zopflipng is missing (apt-get install zopfli)")
    os.makedirs(OUT, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="carwash_icons_")
    try:
        # An assets root of its own (the game reads nothing through a link out of its root): the
        # art the icon draws, and the icon's scene.
        os.makedirs(os.path.join(tmp, "art", "cars"))
        for art in ("car0_body.svg", "tyre_clean.svg"):
            shutil.copy(os.path.join(ROOT, "assets", "art", "cars", art), os.path.join(tmp, "art", "cars", art))
        os.makedirs(os.path.join(tmp, "scenes"))
        for name, size, scale in ICONS:
            with open(os.path.join(tmp, "scenes", "Icon.json"), "w") as f:
                json.dump(scene(scale), f)
            subprocess.run([binary, "--headless", "--assets", tmp, "--scene", "Icon", "--size", "%dx%d" % (size, size),
                            "--frames", "2", "--prefs", os.path.join(tmp, "prefs"),
                            "--screenshot", os.path.join(tmp, name)], check=True,
                           env=dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy"))
            # -strip: no time stamps or other chunks that would make each run's file differ.
            packed = os.path.join(tmp, "palette-" + name)
            subprocess.run(["convert", os.path.join(tmp, name), "-strip", "-colors", "256", "PNG8:" + packed],
                           check=True)
            subprocess.run(["zopflipng", "-y", "-m", "--iterations=30", "--filters=0me", packed, os.path.join(OUT, name)],
                           check=True, stdout=subprocess.DEVNULL)
            print("wrote", os.path.relpath(os.path.join(OUT, name), ROOT))
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
