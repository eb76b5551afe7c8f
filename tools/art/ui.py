"""The buttons and the rest of the UI (the round badges, their icons, panels, the praise star,
the loading bar, plain fills).

    badge            a round button of two colours around an icon (element list)
    icons            tool_icon, arrow_icon, camera_icon, gear_icon, note_icon, house_icon,
                     check_icon, cross_icon, decorate_icon
    whole pictures   lock_svg, panel_svg, panel_wide_svg, praise_star, bar_bg_svg, bar_fill_svg,
                     white_svg, fade_svg
"""

import math

from art.draw import *  # noqa: F401,F403  (the palette and the helpers)


def badge(col, dark, icon, size=200):
    c = size / 2
    out = [
        circle(c, c + 6, c - 8, fill=INK, fill_opacity="0.25"),
        circle(c, c, c - 8, fill=dark, stroke=INK, stroke_width=8),
        circle(c, c - 4, c - 22, fill=col),
        path("M%s %s A%s %s 0 0 1 %s %s" % (n(c - 58), n(c - 40), n(c - 30), n(c - 30),
                                            n(c + 10), n(c - 72)),
             fill="none", stroke=WHITE, stroke_opacity="0.45", stroke_width=12,
             stroke_linecap="round"),
    ]
    out.extend(icon)
    return document(size, size, out)


def tool_icon(parts, scale=0.56, dx=0, dy=0):
    return [group(parts, transform="translate(%s %s) scale(%s) translate(-128 -128)"
                  % (n(100 + dx), n(100 + dy), n(scale)))]


def arrow_icon(direction=1, col=WHITE):
    pts = [(-44, -16), (4, -16), (4, -46), (52, 0), (4, 46), (4, 16), (-44, 16)]
    pts = [(100 + direction * x, 100 + y) for x, y in pts]
    return [poly(rounded([(x, y, 6) for x, y in pts], 4), fill=col, stroke=INK,
                 stroke_width=8, stroke_linejoin="round")]


def camera_icon():
    """A chunky camera: body, viewfinder hump, big lens, a flash dot."""
    return [
        rect(40, 70, 120, 80, rx=18, fill=WHITE, stroke=INK, stroke_width=8),
        rect(76, 54, 48, 24, rx=8, fill=WHITE, stroke=INK, stroke_width=8),
        circle(100, 110, 30, fill="#5B6B80", stroke=INK, stroke_width=8),
        circle(100, 110, 14, fill="#A9D8FF"),
        circle(140, 88, 7, fill="#FFD34D", stroke=INK, stroke_width=4),
    ]


def gear_icon():
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        r = 56 if (i % 4) in (0, 1) else 42
        pts.append((100 + r * math.cos(a), 100 + r * math.sin(a)))
    return [poly(rounded([(x, y, 4) for x, y in pts], 3), fill=WHITE, stroke=INK,
                 stroke_width=8, stroke_linejoin="round"),
            circle(100, 100, 18, fill="#8A93A6", stroke=INK, stroke_width=7)]


def note_icon(col=WHITE):
    return [
        path("M86 52 L140 40 L140 118", fill="none", stroke=INK, stroke_width=22,
             stroke_linecap="round", stroke_linejoin="round"),
        path("M86 52 L86 132", fill="none", stroke=INK, stroke_width=22, stroke_linecap="round"),
        path("M86 52 L140 40 L140 118 M86 52 L86 132", fill="none", stroke=col,
             stroke_width=10, stroke_linecap="round", stroke_linejoin="round"),
        ellipse(72, 136, 22, 17, fill=col, stroke=INK, stroke_width=7,
                transform="rotate(-20 72 136)"),
        ellipse(126, 122, 22, 17, fill=col, stroke=INK, stroke_width=7,
                transform="rotate(-20 126 122)"),
    ]


def house_icon():
    return [
        poly(rounded([(100, 44, 6), (158, 96, 6), (144, 96, 0), (144, 152, 8), (56, 152, 8),
                      (56, 96, 0), (42, 96, 6)], 4),
             fill=WHITE, stroke=INK, stroke_width=8, stroke_linejoin="round"),
        rect(88, 116, 24, 36, 6, fill="#FF8A3D", stroke=INK, stroke_width=6),
    ]


def check_icon():
    d = "M58 104 L88 134 L144 70"
    return [path(d, fill="none", stroke=INK, stroke_width=30, stroke_linecap="round",
                 stroke_linejoin="round"),
            path(d, fill="none", stroke=WHITE, stroke_width=16, stroke_linecap="round",
                 stroke_linejoin="round")]


def cross_icon(s=1.0):
    k = 36 * s
    d = "M%s %s L%s %s M%s %s L%s %s" % (n(100 - k), n(100 - k), n(100 + k), n(100 + k),
                                         n(100 + k), n(100 - k), n(100 - k), n(100 + k))
    return [path(d, fill="none", stroke=INK, stroke_width=30 * s, stroke_linecap="round"),
            path(d, fill="none", stroke=WHITE, stroke_width=16 * s, stroke_linecap="round")]


def decorate_icon():
    return [
        poly(star_pts(86, 96, 46, 20), fill="#FFC62E", stroke=INK, stroke_width=7,
             stroke_linejoin="round"),
        group([
            rect(-10, -60, 20, 70, 8, fill="#FF7A3D", stroke=INK, stroke_width=6),
            rect(-12, 6, 24, 14, 3, fill=CHROME, stroke=INK, stroke_width=5),
            path("M-12 20 Q-14 44 0 56 Q14 44 12 20 Z", fill="#FF4F8B", stroke=INK,
                 stroke_width=6, stroke_linejoin="round"),
        ], transform="translate(134 108) rotate(35)"),
        circle(70, 150, 10, fill="#3D8BFF", stroke=INK, stroke_width=5),
        circle(96, 160, 7, fill="#4CC36A", stroke=INK, stroke_width=4),
    ]


def lock_svg():
    return document(200, 200, [
        path("M62 96 L62 66 A38 38 0 0 1 138 66 L138 96", fill="none", stroke=INK,
             stroke_width=34, stroke_linecap="round"),
        path("M62 96 L62 66 A38 38 0 0 1 138 66 L138 96", fill="none", stroke=CHROME,
             stroke_width=18, stroke_linecap="round"),
        rect(36, 88, 128, 96, 20, fill="#FFC62E", stroke=INK, stroke_width=10),
        rect(50, 100, 100, 14, 7, fill="#FFE38A"),
        circle(100, 130, 14, fill=INK),
        path("M94 134 L90 162 L110 162 L106 134 Z", fill=INK),
    ])


def panel_svg():
    d = Defs("pn")
    g = d.linear([(0, "#FFFDF5", 1), (100, "#FFF0CF", 1)])
    return document(800, 500, [
        rect(14, 22, 772, 472, 56, fill=INK, fill_opacity="0.25"),
        rect(10, 10, 780, 470, 56, fill="#FFB84D", stroke=INK, stroke_width=12),
        rect(36, 36, 728, 418, 40, fill=g, stroke="#E89B2E", stroke_width=6),
        path("M80 60 L720 60", stroke=WHITE, stroke_opacity="0.8", stroke_width=10,
             stroke_linecap="round"),
    ], d)


def panel_wide_svg():
    """The sticker tray: one long row under the car (7:1)."""
    d = Defs("pw")
    g = d.linear([(0, "#FFFDF5", 1), (100, "#FFF0CF", 1)])
    return document(1400, 200, [
        rect(12, 18, 1378, 178, 60, fill=INK, fill_opacity="0.25"),
        rect(8, 8, 1384, 180, 60, fill="#FFB84D", stroke=INK, stroke_width=10),
        rect(28, 28, 1344, 140, 44, fill=g, stroke="#E89B2E", stroke_width=6),
        path("M80 46 L1320 46", stroke=WHITE, stroke_opacity="0.8", stroke_width=8,
             stroke_linecap="round"),
    ], d)


def praise_star():
    """The praise character: a big, beaming star with rosy cheeks, arms up and sparkles."""
    s = outlined(stroke_width=14)
    pts = star_pts(256, 272, 232, 112)
    d = Defs("ps")
    g = d.radial([(0, "#FFF6B0", 1), (55, "#FFD83A", 1), (100, "#FFB21E", 1)])
    glow = d.radial([(0, "#FFF4A8", 0.9), (60, "#FFF4A8", 0.35), (100, "#FFF4A8", 0)])
    return document(512, 512, [
        circle(256, 266, 250, fill=glow),
        poly(pts, fill=g, **s),
        path("M170 190 L214 160", fill="none", stroke=WHITE, stroke_opacity="0.8",
             stroke_width=18, stroke_linecap="round"),
        # eyes, closed with joy
        path("M196 262 Q214 238 232 262", fill="none", stroke=INK, stroke_width=14,
             stroke_linecap="round"),
        path("M280 262 Q298 238 316 262", fill="none", stroke=INK, stroke_width=14,
             stroke_linecap="round"),
        # cheeks
        ellipse(186, 300, 20, 13, fill="#FF7AA8", fill_opacity="0.75"),
        ellipse(326, 300, 20, 13, fill="#FF7AA8", fill_opacity="0.75"),
        # a wide open smile
        path("M206 296 Q256 372 306 296 Z", fill="#C2334F", stroke=INK, stroke_width=12,
             stroke_linejoin="round"),
        path("M232 334 Q256 352 280 334", fill="none", stroke="#FF8FA3", stroke_width=10,
             stroke_linecap="round"),
        # sparkles around it
        path(sparkle_d(70, 110, 40, 0.22), fill=WHITE),
        path(sparkle_d(448, 96, 32, 0.22), fill=WHITE),
        path(sparkle_d(458, 420, 26, 0.22), fill="#FFF2B8"),
        path(sparkle_d(54, 430, 30, 0.22), fill="#FFF2B8"),
    ], d)


def bar_bg_svg():
    return document(800, 80, [
        rect(6, 6, 788, 68, 34, fill="#3B3358", stroke=INK, stroke_width=8),
        rect(18, 16, 764, 18, 9, fill="#2B2340", fill_opacity="0.6"),
    ])


def bar_fill_svg():
    d = Defs("bf")
    g = d.linear([(0, "#9CF06E", 1), (55, "#4CC36A", 1), (100, "#2E9A4A", 1)])
    return document(800, 80, [
        rect(12, 12, 776, 56, 28, fill=g),
        rect(34, 18, 732, 14, 7, fill=WHITE, fill_opacity="0.5"),
    ], d)


def white_svg():
    return document(16, 16, [rect(0, 0, 16, 16, fill=WHITE)])


def fade_svg():
    """The screen fader's cover: the outline ink, so fades go through a dark violet."""
    return document(16, 16, [rect(0, 0, 16, 16, fill=INK)])
