#!/usr/bin/env python3
"""Generate the art of the grown-ups' play settings (the menu's button that opens them, their
board and the button that changes a setting), in the style of the menus' art, and the soft glow
that stands in for the confetti when motion is reduced.

Standard library only; deterministic. Uses the drawing helpers of tools/art/draw.py, the round
badges of tools/art/ui.py and the popup board of make_menu_art.py, and writes into
assets/art/menus/ and assets/art/fx/.

    python3 tools/make_access_art.py            # writes into assets/art/menus/
    python3 tools/make_access_art.py OUTDIR     # writes into OUTDIR/menus/ instead
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import draw as A, ui  # noqa: E402
from art.draw import INK, WHITE, circle, rect, path  # noqa: E402
import make_menu_art as M  # noqa: E402


def sliders_icon():
    """Three sliders with their knobs at different places: settings, without a word."""
    out = []
    for i, (y, knob, col) in enumerate(((62, 78, "#FF5C5C"), (100, 128, "#FFE14D"), (138, 96, "#4CC36A"))):
        out.append(path("M52 %d L148 %d" % (y, y), stroke=INK, stroke_width=16, stroke_linecap="round"))
        out.append(path("M52 %d L148 %d" % (y, y), stroke=WHITE, stroke_width=6, stroke_linecap="round"))
        out.append(circle(knob, y, 15, fill=col, stroke=INK, stroke_width=7))
    return out


def choice_button(w=300, h=76):
    """The button that steps a setting to its next choice: a wide pill with a round arrow at
    its right (the choice's word is a Text on it)."""
    out = [
        rect(6, 10, w - 12, h - 12, (h - 12) / 2, fill=INK, fill_opacity="0.25"),
        rect(6, 4, w - 12, h - 12, (h - 12) / 2, fill="#C9A6FF", stroke=INK, stroke_width=7),
        rect(18, 12, w - 36, (h - 12) / 3, (h - 12) / 6, fill=WHITE, fill_opacity="0.35"),
        path("M%d %d A20 20 0 1 1 %d %d" % (w - 62, h / 2 - 14, w - 62, h / 2 + 18), fill="none", stroke=INK,
             stroke_width=8, stroke_linecap="round"),
        path("M%d %d L%d %d L%d %d Z" % (w - 70, h / 2 + 8, w - 54, h / 2 + 20, w - 70, h / 2 + 30), fill=INK),
    ]
    return A.document(w, h, out)


def calm_glow():
    """A warm light that fades out from its middle: praise that does not fly about."""
    d = A.Defs("cg")
    g = d.radial([(0, "#FFF6C8", 1), (35, "#FFE680", 0.85), (70, "#FFD24D", 0.35), (100, "#FFD24D", 0)])
    return A.document(256, 256, [circle(128, 128, 127, fill=g)], d)


def main():
    out_dir = os.path.join(A.ROOT, "assets", "art") if len(sys.argv) < 2 else os.path.abspath(sys.argv[1])
    A.OUT_DIR = out_dir
    A.write("menus/btn_grownups.svg", ui.badge("#D9C2FF", "#7E4FD6", sliders_icon()))
    A.write("menus/panel_settings.svg", M.dialog_panel(900, 600, "#C9A6FF", "#9B5CFF"))
    A.write("menus/btn_choice.svg", choice_button())
    A.write("fx/calm_glow.svg", calm_glow())
    print("wrote %d SVG files into %s" % (len(A.WRITTEN), out_dir))


if __name__ == "__main__":
    main()
