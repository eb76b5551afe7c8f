#!/usr/bin/env python3
"""Generate the main menu's and the popups' SVG art, in the style of tools/make_art.py.

Standard library only; deterministic. Uses the drawing helpers and the palette of
tools/art/draw.py and the round badges of tools/art/ui.py (thick ink outlines, bright flat
colours) and writes into assets/art/menus/.

    python3 tools/make_menu_art.py            # writes into assets/art/menus/
    python3 tools/make_menu_art.py OUTDIR     # writes into OUTDIR/menus/ instead

Words are never drawn here (the rasteriser has no text): titles and labels are Text
components over this art, in the bundled font.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import draw as A, ui  # noqa: E402
from art.draw import INK, WHITE, n, circle, ellipse, rect, path, poly, group, document  # noqa: E402


def shield_icon():
    d = "M100 40 L150 58 Q150 120 100 160 Q50 120 50 58 Z"
    return [
        path(d, fill=WHITE, stroke=INK, stroke_width=9, stroke_linejoin="round"),
        path("M100 54 L136 67 Q136 114 100 145 Z", fill="#CFE6FF"),
        path("M76 100 L94 118 L126 82", fill="none", stroke=INK, stroke_width=20,
             stroke_linecap="round", stroke_linejoin="round"),
        path("M76 100 L94 118 L126 82", fill="none", stroke="#4CC36A", stroke_width=9,
             stroke_linecap="round", stroke_linejoin="round"),
    ]


def star_icon():
    return [poly(A.rounded([(x, y, 5) for x, y in A.star_pts(100, 104, 58, 26)], 3), fill="#FFE14D",
                 stroke=INK, stroke_width=8, stroke_linejoin="round"),
            ellipse(86, 84, 10, 6, fill=WHITE, fill_opacity="0.7", transform="rotate(-30 86 84)")]


def power_icon():
    d = "M72 70 A44 44 0 1 0 128 70"
    return [
        path(d, fill="none", stroke=INK, stroke_width=26, stroke_linecap="round"),
        path("M100 46 L100 100", fill="none", stroke=INK, stroke_width=26, stroke_linecap="round"),
        path(d, fill="none", stroke=WHITE, stroke_width=12, stroke_linecap="round"),
        path("M100 46 L100 100", fill="none", stroke=WHITE, stroke_width=12, stroke_linecap="round"),
    ]


def door_icon():
    """An open door with an arrow leaving it: the exit question's picture."""
    return [
        rect(48, 36, 74, 128, 8, fill="#9A6A3F", stroke=INK, stroke_width=8),
        poly([(60, 48), (104, 60), (104, 164), (60, 152)], fill="#C48A52", stroke=INK, stroke_width=7,
             stroke_linejoin="round"),
        circle(94, 110, 6, fill="#FFE14D", stroke=INK, stroke_width=4),
        poly(A.rounded([(x, y, 4) for x, y in [(118, 92), (142, 92), (142, 76), (170, 102), (142, 128),
                                                 (142, 112), (118, 112)]], 3),
             fill="#FF5C5C", stroke=INK, stroke_width=7, stroke_linejoin="round"),
    ]


def house_icon():
    """A little house with a green door: the home question's picture (the main menu is home)."""
    return [
        rect(46, 92, 108, 80, 6, fill="#FFE7B8", stroke=INK, stroke_width=8),
        poly(A.rounded([(x, y, 6) for x, y in [(30, 100), (100, 34), (170, 100)]], 4), fill="#FF5C5C", stroke=INK,
             stroke_width=8, stroke_linejoin="round"),
        rect(128, 46, 18, 34, 3, fill="#9A6A3F", stroke=INK, stroke_width=6),
        rect(86, 120, 30, 52, 6, fill="#4CC36A", stroke=INK, stroke_width=7),
        circle(109, 148, 3.5, fill="#FFE14D"),
        rect(58, 110, 22, 22, 4, fill="#CFE6FF", stroke=INK, stroke_width=6),
        rect(124, 110, 22, 22, 4, fill="#CFE6FF", stroke=INK, stroke_width=6),
    ]


def title_plaque():
    """The title's plaque (900x300): an orange board with a car, bubbles and sparkles; the
    words "Car Wash" are a Text laid over its middle."""
    d = A.Defs("tt")
    board = d.linear([(0, "#FFD66B", 1), (100, "#FFB020", 1)])
    out = [
        rect(42, 74, 816, 200, 90, fill=INK, fill_opacity="0.25"),
        rect(36, 60, 828, 200, 90, fill=board, stroke=INK, stroke_width=12),
        rect(70, 84, 760, 30, 15, fill=WHITE, fill_opacity="0.45"),
        A.small_car_icon(130, 52, 1.4, "#FF5252"),
        A.small_car_icon(770, 52, 1.4, "#3D8BFF"),
    ]
    for cx, cy, r in ((230, 36, 22), (268, 16, 12), (640, 30, 18), (600, 12, 10), (860, 150, 20),
                      (36, 170, 16), (452, 22, 14)):
        out.append(A.bubble(cx, cy, r, ring="#7CC8FF"))
    for cx, cy, r in ((60, 60, 20), (840, 240, 18), (420, 282, 14)):
        out.append(path(A.sparkle_d(cx, cy, r), fill=WHITE, stroke=INK, stroke_width=4,
                        stroke_linejoin="round"))
    return document(900, 300, out, d)


def dialog_panel(w, h, col, dark):
    """A popup's board: a coloured frame around a cream face, as the workshop's panel."""
    d = A.Defs("dp%d" % w)
    face = d.linear([(0, "#FFFDF5", 1), (100, "#FFF0CF", 1)])
    return document(w, h, [
        rect(14, 22, w - 28, h - 28, 56, fill=INK, fill_opacity="0.25"),
        rect(10, 10, w - 20, h - 24, 56, fill=col, stroke=INK, stroke_width=12),
        rect(36, 36, w - 72, h - 76, 40, fill=face, stroke=dark, stroke_width=6),
        path("M80 60 L%d 60" % (w - 80), stroke=WHITE, stroke_opacity="0.8", stroke_width=10,
             stroke_linecap="round"),
    ], d)


def wide_button(col, dark, icon, w=320, h=120):
    """A wide rounded button with an icon at its left; its word is a Text on the right."""
    out = [
        rect(8, 14, w - 16, h - 18, (h - 18) / 2, fill=INK, fill_opacity="0.25"),
        rect(8, 6, w - 16, h - 18, (h - 18) / 2, fill=dark, stroke=INK, stroke_width=8),
        rect(20, 14, w - 40, h - 40, (h - 40) / 2, fill=col),
        rect(40, 20, w - 80, 14, 7, fill=WHITE, fill_opacity="0.4"),
        group(icon, transform="translate(%s %s) scale(0.5) translate(-100 -100)" % (n(h / 2 + 4), n(h / 2 - 4))),
    ]
    return document(w, h, out)


def tile():
    """A number tile of the parent gate (160x160)."""
    return document(160, 160, [
        rect(10, 16, 140, 136, 28, fill=INK, fill_opacity="0.25"),
        rect(10, 8, 140, 136, 28, fill="#8CC0FF", stroke=INK, stroke_width=8),
        rect(22, 18, 116, 110, 20, fill="#EAF4FF"),
        rect(34, 24, 92, 10, 5, fill=WHITE),
    ])


def ascending_hint():
    """Bars from short to tall with an arrow: tap the numbers from the smallest up (no words)."""
    out = []
    for i, hgt in enumerate((28, 48, 68, 88)):
        x = 20 + 62 * i
        out.append(rect(x, 110 - hgt, 44, hgt, 8, fill=["#7CE08E", "#FFE14D", "#FFB020", "#FF5C5C"][i],
                        stroke=INK, stroke_width=6))
    out.append(path("M24 128 L246 128", stroke=INK, stroke_width=8, stroke_linecap="round"))
    out.append(poly([(232, 116), (256, 128), (232, 140)], fill=INK))
    return document(270, 150, out)


def privacy_icon_big():
    return document(200, 200, shield_icon())


def main():
    out_dir = os.path.join(A.ROOT, "assets", "art") if len(sys.argv) < 2 else os.path.abspath(sys.argv[1])
    A.OUT_DIR = out_dir
    A.write("menus/title.svg", title_plaque())
    A.write("menus/btn_privacy.svg", ui.badge("#8CC0FF", "#2A66CC", shield_icon()))
    A.write("menus/btn_rate.svg", ui.badge("#FFE38A", "#FFB020", star_icon()))
    A.write("menus/btn_exit.svg", ui.badge("#FF9A9A", "#E03A3A", power_icon()))
    A.write("menus/door.svg", document(200, 200, door_icon()))
    A.write("menus/house.svg", document(200, 200, house_icon()))
    A.write("menus/shield.svg", privacy_icon_big())
    A.write("menus/panel_notice.svg", dialog_panel(900, 600, "#8CC0FF", "#5C9EE8"))
    A.write("menus/panel_question.svg", dialog_panel(700, 440, "#FFB84D", "#E89B2E"))
    A.write("menus/panel_gate.svg", dialog_panel(800, 520, "#C9A6FF", "#9B5CFF"))
    A.write("menus/btn_yes_wide.svg", wide_button("#7CE08E", "#2E9A4A", ui.check_icon()))
    A.write("menus/btn_no_wide.svg", wide_button("#FF9A9A", "#E03A3A", ui.cross_icon()))
    A.write("menus/btn_link_wide.svg", wide_button("#8CC0FF", "#2A66CC", shield_icon()))
    A.write("menus/tile.svg", tile())
    A.write("menus/ascending.svg", ascending_hint())
    print("wrote %d SVG files into %s" % (len(A.WRITTEN), os.path.join(out_dir, "menus")))


if __name__ == "__main__":
    main()
