"""The backgrounds of the main menu and of the loading screen (1920x1080). The menus' own
buttons and popups are drawn by tools/make_menu_art.py.

    menu_bg          the main menu's meadow
    loading_bg       the loading screen
"""

import math
import random

from art.draw import *  # noqa: F401,F403  (the palette and the helpers)


def menu_bg():
    d = Defs("mn")
    grass = d.linear([(0, "#5CC24F", 1), (100, "#3E9F3C", 1)])
    out = sky_and_hills(d, 820)
    out.append(rect(0, 820, 1920, 260, fill=grass))
    out.append(path("M0 820 L1920 820", stroke="#3E9F3C", stroke_width=10))
    rng = random.Random(7700)
    for _ in range(60):
        x = rng.uniform(0, 1920)
        y = rng.uniform(860, 1060)
        out.append(path("M%s %s l-8 -22 M%s %s l0 -26 M%s %s l8 -22" % (
            n(x), n(y), n(x), n(y), n(x), n(y)), stroke="#2F8A36", stroke_width=5,
            stroke_linecap="round"))
    for x, y, c in ((180, 900, "#FF8AD8"), (520, 980, "#FFD43B"), (1420, 940, "#FF5C5C"),
                    (1780, 1010, "#FFFFFF"), (980, 1030, "#C48BFF")):
        for i in range(5):
            a = 2 * math.pi * i / 5
            out.append(circle(x + 12 * math.cos(a), y + 12 * math.sin(a), 9, fill=c))
        out.append(circle(x, y, 7, fill="#FFC62E"))
    for cx, cy, r in ((140, 520, 34), (260, 420, 22), (1760, 560, 40), (1680, 460, 20),
                      (520, 300, 18), (1420, 420, 26)):
        out.append(bubble(cx, cy, r, ring="#9ED8FF", fill_op="0.45"))
    return document(1920, 1080, out, d)


def loading_bg():
    """The loading screen: a car rolling out of a wash tunnel under bubbles; the lower middle
    (y 700..900) is kept calm for the progress bar and its label."""
    d = Defs("ld")
    sky = d.linear([(0, "#6FCBFF", 1), (100, "#D4F3FF", 1)])
    glow = d.radial([(0, "#FFFFFF", 0.7), (100, "#FFFFFF", 0)])
    out = [rect(0, 0, 1920, 1080, fill=sky)]
    out.append(ellipse(960, 380, 760, 360, fill=glow))
    out.append(cloud(260, 160, 1.2, op="0.9"))
    out.append(cloud(1640, 220, 1.0, op="0.9"))
    out.append(cloud(1180, 110, 0.7, op="0.8"))
    # ground and a strip of wet floor
    out.append(rect(0, 640, 1920, 440, fill="#8FA4BC"))
    out.append(rect(0, 630, 1920, 20, fill="#6E83A0"))
    for x in range(60, 1920, 240):
        out.append(rect(x, 662, 120, 14, 7, fill="#FFD43B", fill_opacity="0.8"))
    for cx, rx in ((420, 150), (1010, 210), (1560, 130)):
        out.append(ellipse(cx, 990, rx, 26, fill="#BFE6FF", fill_opacity="0.6"))
    # the wash tunnel: an arch with a striped top and two roller brushes
    out.append(path("M560 640 L560 250 Q560 170 640 170 L1280 170 Q1360 170 1360 250 L1360 640 "
                     "L1260 640 L1260 300 Q1260 270 1230 270 L690 270 Q660 270 660 300 L660 640 Z",
                     fill="#FF5C5C", stroke=INK, stroke_width=12, stroke_linejoin="round"))
    for i, x in enumerate(range(640, 1280, 80)):
        out.append(rect(x + 6, 186, 68, 40, 10, fill=["#FFD43B", "#FFFFFF"][i % 2]))
    for x, col in ((700, "#5EA8FF"), (1220, "#FF8AD8")):
        out.append(rect(x - 28, 290, 56, 340, 26, fill=col, stroke=INK, stroke_width=8))
        for y in range(310, 620, 34):
            out.append(path("M%d %d L%d %d" % (x - 22, y, x + 22, y + 14), stroke=WHITE,
                            stroke_opacity="0.6", stroke_width=6, stroke_linecap="round"))
    # the car inside, sparkling clean
    out.append(small_car_icon(960, 560, 4.2, "#3D8BFF"))
    out.append(path(sparkle_d(1180, 380, 34), fill="#FFD43B", stroke=INK, stroke_width=5))
    out.append(path(sparkle_d(760, 420, 24), fill="#FFD43B", stroke=INK, stroke_width=4))
    # bubbles drifting up out of the tunnel
    rng = random.Random(5150)
    for _ in range(22):
        x = rng.uniform(40, 1880)
        y = rng.uniform(60, 600)
        if 540 < x < 1380 and y > 160:
            continue
        out.append(bubble(x, y, rng.uniform(14, 46), ring="#9ED8FF", fill_op="0.5"))
    return document(1920, 1080, out, d)
