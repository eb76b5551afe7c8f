"""The workshop's pictures: its tools and their sprites, the hints, the stickers, the room.

    tools (256x256)  shower_parts, sponge_parts, brush_parts, dryer_parts (element lists, reused
                     by the buttons in art/ui.py)
    sprites          water_drop, bubble_sprite, sparkle_sprite, star_sprite, confetti_sprite
    indicators       hand_pointer, arrow_down, glow_ring
    stickers         sticker, st_star, st_heart, st_flame, st_bolt, st_flower, st_smiley,
                     st_seven, st_paw, st_rainbow
    the room         workshop (the bay, or with side=True its continuation on wide screens)
"""

import math

from art.draw import *  # noqa: F401,F403  (the palette and the helpers)


# ----------------------------------------------------------------------------
# tools (256x256) -- each returns a list of elements so buttons can reuse them
# ----------------------------------------------------------------------------
def shower_parts():
    """Hand shower: head at lower left spraying down-left, handle and hose
    stub going up-right. Drawn along a local axis (spray = +y) and turned."""
    s = outlined(stroke_width=8)
    hose_d = "M24 -104 Q30 -134 52 -150"
    inner = [
        # hose stub
        path(hose_d, fill="none", stroke=INK, stroke_width=36, stroke_linecap="round"),
        path(hose_d, fill="none", stroke="#58C6F5", stroke_width=20, stroke_linecap="round"),
        path("M20 -118 L36 -114 M28 -134 L42 -126 M40 -146 L50 -136", fill="none",
             stroke="#2E93C9", stroke_width=4, stroke_linecap="round"),
        # handle
        poly(capsule_pts(4, -24, 24, -104, 21), fill="#F2F6FA", **s),
        path("M-4 -44 L10 -96", fill="none", stroke="#FFFFFF", stroke_width=7,
             stroke_linecap="round"),
        rect(0, -80, 30, 14, 7, fill="#58C6F5", stroke=INK, stroke_width=5,
             transform="rotate(-14 15 -73)"),
        # head
        path("M-36 -30 Q0 -48 36 -30 L56 12 Q0 30 -56 12 Z", fill="#F2F6FA", **s),
        path("M-24 -28 Q0 -38 24 -28", fill="none", stroke="#FFFFFF", stroke_width=6,
             stroke_linecap="round"),
        ellipse(0, 14, 56, 15, fill=CHROME, **s),
    ]
    for x, y in ((-32, 13), (-16, 17), (0, 18), (16, 17), (32, 13),
                 (-24, 9), (-8, 11), (8, 11), (24, 9)):
        inner.append(circle(x, y, 3, fill="#2E93C9"))
    return [group(inner, transform="translate(88 150) rotate(45)")]


def sponge_parts():
    s = outlined(stroke_width=8)
    g = [
        rect(-88, -50, 176, 112, 26, fill="#FFD43B", **s),
        path("M-88 -14 L88 -14", stroke=INK, stroke_width=6, fill="none"),
        rect(-88, -50, 176, 40, 20, fill="#4CC36A", **s),
        rect(-76, -44, 120, 10, 5, fill="#8BE3A8"),
    ]
    for x, y, rx, ry in ((-58, 10, 9, 6), (-20, 30, 7, 5), (20, 8, 10, 6), (54, 34, 8, 5),
                         (-46, 40, 6, 4), (60, 4, 6, 4), (-4, 46, 5, 3)):
        g.append(ellipse(x, y, rx, ry, fill="#E8AE10"))
    out = [group(g, transform="translate(128 148) rotate(-10)")]
    for cx, cy, r in ((70, 78, 22), (112, 58, 16), (150, 72, 26), (196, 60, 14), (186, 96, 10)):
        out.append(circle(cx, cy, r, fill=WHITE, fill_opacity="0.85", stroke="#7CC8FF",
                          stroke_width=4))
        out.append(ellipse(cx - r * 0.35, cy - r * 0.35, r * 0.3, r * 0.2, fill=WHITE))
    return out


def brush_parts():
    s = outlined(stroke_width=8)
    out = [
        poly(capsule_pts(150, 150, 222, 222, 18), fill="#FF7A3D", **s),
        path("M170 160 L212 202", stroke="#FFB08A", stroke_width=6, stroke_linecap="round"),
        circle(226, 226, 8, fill=INK),
        poly(star_pts(104, 104, 84, 68, 36, 0), fill="#5AB4FF", **s),
        poly(star_pts(104, 104, 70, 60, 36, math.pi / 36), fill="#9AD2FF"),
        circle(104, 104, 52, fill="#2E7BD6", **s),
        circle(104, 104, 20, fill=CHROME, **s),
        path("M70 78 A44 44 0 0 1 100 62", fill="none", stroke="#FFFFFF",
             stroke_opacity="0.55", stroke_width=8, stroke_linecap="round"),
    ]
    return out


def dryer_parts():
    s = outlined(stroke_width=8)
    out = [
        # air lines
        path("M8 86 Q18 78 28 86", fill="none", stroke="#7CC8FF", stroke_width=6,
             stroke_linecap="round"),
        path("M4 110 Q16 102 28 110", fill="none", stroke="#7CC8FF", stroke_width=6,
             stroke_linecap="round"),
        path("M8 134 Q18 126 28 134", fill="none", stroke="#7CC8FF", stroke_width=6,
             stroke_linecap="round"),
        # handle
        path("M150 128 L188 128 L200 220 Q200 236 184 236 L170 236 Q156 236 154 222 Z",
             fill="#B56CFF", **s),
        rect(166, 150, 18, 30, 8, fill="#FFD43B", stroke=INK, stroke_width=5),
        path("M178 236 Q182 250 170 254", fill="none", stroke=INK, stroke_width=8,
             stroke_linecap="round"),
        # nozzle
        path("M84 76 L40 86 Q32 88 32 96 L32 124 Q32 132 40 134 L84 144 Z",
             fill="#5E5874", **s),
        # body
        rect(70, 62, 140, 96, 48, fill="#B56CFF", **s),
        path("M96 80 L170 80", stroke="#D9B3FF", stroke_width=8, stroke_linecap="round"),
        # rear vent
        circle(206, 110, 42, fill="#8E48D9", **s),
        circle(206, 110, 26, fill="#5E5874", stroke=INK, stroke_width=5),
        path("M188 102 L224 102 M186 112 L226 112 M190 122 L222 122", fill="none",
             stroke="#B8B0CC", stroke_width=4, stroke_linecap="round"),
    ]
    return out


def water_drop():
    return document(64, 64, [
        path("M32 4 C30 14 12 30 12 42 A20 20 0 0 0 52 42 C52 30 34 14 32 4 Z",
             fill="#EAF6FF", stroke="#FFFFFF", stroke_width=3, stroke_linejoin="round"),
        path("M22 38 Q22 48 30 52", fill="none", stroke=WHITE, stroke_width=5,
             stroke_linecap="round"),
    ])


def bubble_sprite():
    return document(64, 64, [
        circle(32, 32, 27, fill=WHITE, fill_opacity="0.3", stroke=WHITE, stroke_width=4),
        path("M16 28 A17 17 0 0 1 28 15", fill="none", stroke=WHITE, stroke_width=5,
             stroke_linecap="round"),
        circle(44, 44, 3.5, fill=WHITE, fill_opacity="0.9"),
    ])


def sparkle_sprite():
    return document(64, 64, [
        path(sparkle_d(32, 32, 30, 0.2), fill=WHITE),
        circle(32, 32, 5, fill=WHITE),
    ])


def star_sprite():
    return document(64, 64, [
        poly(star_pts(32, 34, 28, 12), fill=WHITE, stroke=WHITE, stroke_width=5,
             stroke_linejoin="round"),
    ])


def confetti_sprite():
    return document(64, 64, [
        rect(14, 24, 36, 16, 4, fill=WHITE, transform="rotate(-25 32 32)"),
        rect(18, 28, 10, 8, 2, fill="#EEEEEE", transform="rotate(-25 32 32)"),
    ])


# ----------------------------------------------------------------------------
# indicators
# ----------------------------------------------------------------------------
SKIN = "#FFD3A8"
SKIN_DARK = "#F0A878"


def hand_pointer():
    """Pointing hand; the fingertip (the hotspot) is at about (49, 8)."""
    s = outlined(stroke_width=6)
    return document(128, 128, [
        # sleeve cuff
        rect(38, 100, 62, 22, 7, fill="#5AB4FF", **s),
        # palm
        rect(34, 52, 76, 54, 20, fill=SKIN, **s),
        # folded fingers (knuckles)
        circle(72, 58, 12, fill=SKIN, **s),
        circle(93, 60, 12, fill=SKIN, **s),
        # index finger pointing up
        path("M38 74 L38 18 Q38 6 49 6 Q60 6 60 18 L60 74", fill=SKIN, **s),
        path("M43 16 Q44 11 49 11", fill="none", stroke=WHITE, stroke_width=3,
             stroke_linecap="round"),
        path("M42 52 L56 52", fill="none", stroke=SKIN_DARK, stroke_width=3,
             stroke_linecap="round"),
        # thumb tucked over the palm
        poly(capsule_pts(42, 86, 74, 80, 10), fill=SKIN, **s),
        path("M66 78 L66 86", fill="none", stroke=SKIN_DARK, stroke_width=3,
             stroke_linecap="round"),
    ])


def arrow_down():
    s = outlined(stroke_width=7)
    return document(128, 128, [
        path("M44 8 L84 8 Q90 8 90 14 L90 58 L112 58 Q120 58 115 65 L69 118 "
             "Q64 123 59 118 L13 65 Q8 58 16 58 L38 58 L38 14 Q38 8 44 8 Z",
             fill="#FFC62E", **s),
        path("M48 18 L48 62", fill="none", stroke="#FFE9A0", stroke_width=7,
             stroke_linecap="round"),
    ])


def glow_ring():
    d = Defs("gr")
    g = d.radial([(0, WHITE, 0), (50, WHITE, 0), (70, WHITE, 0.55), (80, WHITE, 0.95),
                  (90, WHITE, 0.5), (100, WHITE, 0)])
    return document(128, 128, [circle(64, 64, 63, fill=g)], d)


# ----------------------------------------------------------------------------
# stickers (256x256, white sticker border + ink outline)
# ----------------------------------------------------------------------------
def sticker(shapes, details=(), under=None):
    """shapes: list of (tag_builder(**style) -> str, fill colour)."""
    out = [under] if under else []
    for build, _ in shapes:
        out.append(build(fill=WHITE, stroke=WHITE, stroke_width=30,
                         stroke_linejoin="round", stroke_linecap="round"))
    for build, col in shapes:
        out.append(build(fill=col, stroke=INK, stroke_width=8,
                         stroke_linejoin="round", stroke_linecap="round"))
    out.extend(details)
    return document(256, 256, out)


def B(fn, *a):
    return lambda **kw: fn(*a, **kw)


def st_star():
    pts = star_pts(128, 136, 104, 46)
    return sticker([(B(poly, pts), "#FFC62E")], [
        path("M92 110 L118 92", fill="none", stroke="#FFF2B8", stroke_width=10,
             stroke_linecap="round"),
        circle(108, 146, 7, fill=INK), circle(148, 146, 7, fill=INK),
        path("M112 166 Q128 180 144 166", fill="none", stroke=INK, stroke_width=6,
             stroke_linecap="round"),
    ])


HEART_D = ("M128 222 C96 196 30 156 30 98 C30 62 56 38 86 38 C106 38 120 50 128 66 "
           "C136 50 150 38 170 38 C200 38 226 62 226 98 C226 156 160 196 128 222 Z")


def st_heart():
    return sticker([(B(path, HEART_D), "#FF4F8B")], [
        path("M62 88 Q66 64 88 60", fill="none", stroke="#FFC2D8", stroke_width=12,
             stroke_linecap="round"),
    ])


def st_flame():
    outer = ("M128 20 C140 60 196 90 196 156 C196 202 164 234 128 234 C92 234 60 202 "
             "60 156 C60 120 80 100 92 80 C96 104 104 116 114 120 C110 84 118 50 128 20 Z")
    inner = ("M128 112 C136 136 164 150 164 184 C164 208 148 222 128 222 C108 222 92 208 "
             "92 184 C92 164 104 152 110 140 C114 154 120 160 124 160 C122 142 124 126 128 112 Z")
    return sticker([(B(path, outer), "#FF6A2B")], [
        path(inner, fill="#FFC62E", stroke=INK, stroke_width=6, stroke_linejoin="round"),
        ellipse(128, 196, 14, 18, fill="#FFF2B8"),
    ])


def st_bolt():
    pts = [(150, 16), (58, 140), (118, 140), (94, 240), (200, 104), (138, 104), (170, 16)]
    return sticker([(B(poly, pts), "#FFE03B")], [
        path("M146 34 L90 124", fill="none", stroke="#FFF7C4", stroke_width=8,
             stroke_linecap="round"),
    ])


def st_flower():
    shapes = []
    for i in range(6):
        a = 2 * math.pi * i / 6 - math.pi / 2
        cx, cy = 128 + 62 * math.cos(a), 128 + 62 * math.sin(a)
        shapes.append((B(circle, cx, cy, 44), "#FF8AD8" if i % 2 else "#C48BFF"))
    shapes.append((B(circle, 128, 128, 40), "#FFC62E"))
    return sticker(shapes, [
        circle(116, 122, 6, fill=INK), circle(140, 122, 6, fill=INK),
        path("M114 140 Q128 152 142 140", fill="none", stroke=INK, stroke_width=5,
             stroke_linecap="round"),
    ])


def st_smiley():
    return sticker([(B(circle, 128, 128, 104), "#FFD43B")], [
        ellipse(92, 104, 13, 20, fill=INK), ellipse(164, 104, 13, 20, fill=INK),
        circle(88, 96, 5, fill=WHITE), circle(160, 96, 5, fill=WHITE),
        path("M70 146 Q128 210 186 146", fill="none", stroke=INK, stroke_width=10,
             stroke_linecap="round"),
        ellipse(64, 150, 16, 10, fill="#FF8A8A", fill_opacity="0.7"),
        ellipse(192, 150, 16, 10, fill="#FF8A8A", fill_opacity="0.7"),
        path("M62 78 Q80 44 118 36", fill="none", stroke="#FFF2B8", stroke_width=10,
             stroke_linecap="round"),
    ])


def st_seven():
    seven = [(78, 70), (182, 70), (182, 94), (132, 196), (100, 196), (146, 98), (78, 98)]
    return sticker([(B(circle, 128, 128, 106), "#FF4F4F")], [
        circle(128, 128, 82, fill=WHITE, stroke=INK, stroke_width=6),
        path(poly_d(rounded([(x, y, 5) for x, y in seven], 4)), fill=INK,
             stroke=INK, stroke_width=4, stroke_linejoin="round"),
        path("M60 96 A74 74 0 0 1 96 56", fill="none", stroke="#FFB8B8",
             stroke_width=8, stroke_linecap="round"),
    ])


def st_paw():
    shapes = [
        (B(path, "M128 118 C162 118 196 160 196 190 C196 214 176 222 160 218 "
                 "C148 215 140 208 128 208 C116 208 108 215 96 218 C80 222 60 214 60 190 "
                 "C60 160 94 118 128 118 Z"), "#A0724B"),
        (B(ellipse, 58, 112, 22, 30), "#A0724B"),
        (B(ellipse, 98, 66, 24, 32), "#A0724B"),
        (B(ellipse, 158, 66, 24, 32), "#A0724B"),
        (B(ellipse, 198, 112, 22, 30), "#A0724B"),
    ]
    under = ellipse(128, 138, 92, 84, fill=WHITE)
    return sticker(shapes, [
        ellipse(128, 176, 30, 18, fill="#D9A77C"),
        ellipse(98, 58, 8, 10, fill="#D9A77C"), ellipse(158, 58, 8, 10, fill="#D9A77C"),
    ], under)


def st_rainbow():
    out = []
    cols = ["#FF4F4F", "#FF9A2B", "#FFD43B", "#4CC36A", "#3D8BFF", "#9B5CFF"]
    cy = 188
    arc = "M58 %d A70 70 0 0 1 198 %d" % (cy, cy)
    # white sticker border and ink rim under the colour bands (radii 28..112)
    out.append(path(arc, fill="none", stroke=WHITE, stroke_width=108, stroke_linecap="round"))
    out.append(path(arc, fill="none", stroke=INK, stroke_width=84))
    for i, c in enumerate(cols):
        r = 100 - 12 * i
        out.append(path("M%s %d A%s %s 0 0 1 %s %d" % (n(128 - r), cy, n(r), n(r),
                                                       n(128 + r), cy),
                        fill="none", stroke=c, stroke_width=12.5))
    puffs = ((-22, 4, 20), (0, -10, 24), (22, 4, 20))
    for cx in (58, 198):
        for dx, dy, r in puffs:
            out.append(circle(cx + dx, cy + 6 + dy, r + 14, fill=WHITE))
        out.append(rect(cx - 56, cy + 2, 112, 46, 22, fill=WHITE))
    for cx in (58, 198):
        for dx, dy, r in puffs:
            out.append(circle(cx + dx, cy + 6 + dy, r, fill=WHITE, stroke=INK, stroke_width=7))
        out.append(rect(cx - 42, cy + 8, 84, 24, 12, fill=WHITE))
        out.append(path("M%s %d L%s %d" % (n(cx - 40), cy + 30, n(cx + 40), cy + 30),
                        stroke=INK, stroke_width=7, stroke_linecap="round"))
    return document(256, 256, out)


# ----------------------------------------------------------------------------
# the room (1920x1080)
# ----------------------------------------------------------------------------
def hose(x, top, bottom, sway, col, nozzle_col):
    d = "M%s %s C%s %s %s %s %s %s" % (n(x), n(top), n(x + sway), n(top + 200),
                                     n(x - sway), n(bottom - 220), n(x + 10), n(bottom))
    return "\n".join([
        rect(x - 34, top - 40, 68, 56, 14, fill="#8A93A6", stroke=INK, stroke_width=8),
        path(d, fill="none", stroke=INK, stroke_width=30, stroke_linecap="round"),
        path(d, fill="none", stroke=col, stroke_width=16, stroke_linecap="round"),
        rect(x - 8, bottom - 4, 36, 60, 10, fill=nozzle_col, stroke=INK, stroke_width=7),
        rect(x - 2, bottom + 52, 24, 20, 6, fill=CHROME, stroke=INK, stroke_width=6),
    ])


def workshop(side=False):
    """The wash bay; with side=True, the room's continuation past its right edge (walls, tiles,
    lamps and floor, nothing standing in it), drawn in the same coordinates shifted by 1920 so
    that it meets the bay seamlessly; the scene mirrors it for the left side."""
    d = Defs("wss" if side else "ws")
    x0 = 1920 if side else 0
    x1 = x0 + 1920
    wall = d.linear([(0, "#D6F1FB", 1), (100, "#A9DDF0", 1)])
    floor = d.linear([(0, "#8FA4BC", 1), (100, "#6E83A0", 1)])
    lamp = d.radial([(0, "#FFF7C8", 0.9), (60, "#FFF7C8", 0.35), (100, "#FFF7C8", 0)])
    out = [rect(x0, 0, 1920, 1080, fill=wall)]
    # tiles
    tl = []
    for y in range(150, 760, 76):
        tl.append("M%d %d L%d %d" % (x0, y, x1, y))
    for row, y in enumerate(range(150, 760, 76)):
        off = 0 if row % 2 == 0 else 48
        for x in range(x0 + off, x1 + 1, 96):
            tl.append("M%d %d L%d %d" % (x, y, x, min(y + 76, 760)))
    out.append(path(" ".join(tl), fill="none", stroke="#8FCBE0", stroke_width=4))
    # a row of accent tiles
    for i, x in enumerate(range(-48, x1, 96)):
        if x + 96 < x0:
            continue
        out.append(rect(x + 4, 530 + 4, 88, 68, 6,
                        fill=["#FFD43B", "#FF8AD8", "#7CD992", "#FFA05A"][i % 4],
                        fill_opacity="0.55"))
    # ceiling
    out.append(rect(x0, 0, 1920, 150, fill="#3E4A6B"))
    out.append(rect(x0, 136, 1920, 22, fill="#2B3452"))
    for x in range(x0, x1, 160):
        out.append(rect(x + 10, 14, 140, 24, 8, fill="#4E5B80"))
    # lamps
    # The first lamps past either edge of the bay light its edges too, so the glow runs on
    # across the seam to the room's continuation.
    if not side:
        for x in (-120, 2040):
            out.append(ellipse(x, 250, 300, 170, fill=lamp))
    for x in ((2040, 2580, 3120, 3660) if side else (420, 960, 1500)):
        out.append(ellipse(x, 250, 300, 170, fill=lamp))
        out.append(rect(x - 110, 140, 220, 34, 14, fill="#FFF3B0", stroke=INK, stroke_width=8))
    if not side:
        # sign board without words
        out.append(rect(700, 200, 520, 210, 36, fill="#FF5C5C", stroke=INK, stroke_width=12))
        out.append(rect(726, 226, 468, 158, 24, fill="#FFFFFF", stroke=INK, stroke_width=6))
        out.append(small_car_icon(900, 318, 1.5, "#3D8BFF"))
        for cx, cy, r in ((1040, 290, 26), (1090, 256, 18), (1112, 318, 22), (1060, 346, 12)):
            out.append(bubble(cx, cy, r, ring="#7CC8FF"))
        out.append(path(sparkle_d(780, 262, 26), fill="#FFC62E", stroke=INK, stroke_width=4))
        out.append(path(sparkle_d(1150, 362, 16), fill="#FFC62E", stroke=INK, stroke_width=3))
        # hanging hoses
        out.append(hose(250, 190, 560, 70, "#FF7A3D", "#FFD43B"))
        out.append(hose(1670, 190, 600, -80, "#3D8BFF", "#4CC36A"))
        # tall roller brushes at the sides
        for x, col in ((60, "#5AB4FF"), (1860, "#FF8AD8")):
            out.append(rect(x - 12, 150, 24, 630, fill="#8A93A6", stroke=INK, stroke_width=6))
            out.append(rect(x - 56, 230, 112, 500, 40, fill=col, stroke=INK, stroke_width=10))
            for y in range(262, 720, 44):
                out.append(path("M%d %d L%d %d" % (x - 44, y, x + 44, y), stroke=WHITE,
                                stroke_opacity="0.55", stroke_width=8, stroke_linecap="round"))
        # shelf with bottles
        out.append(rect(360, 640, 260, 18, 6, fill="#B07A4A", stroke=INK, stroke_width=6))
        for i, (col, h) in enumerate((("#FF5C5C", 70), ("#4CC36A", 90), ("#FFD43B", 60),
                                      ("#B56CFF", 80))):
            x = 380 + i * 60
            out.append(rect(x, 640 - h, 40, h, 10, fill=col, stroke=INK, stroke_width=6))
            out.append(rect(x + 12, 640 - h - 16, 16, 18, 4, fill=WHITE, stroke=INK, stroke_width=5))
            out.append(rect(x + 8, 640 - h * 0.7, 24, h * 0.35, 4, fill=WHITE, fill_opacity="0.8"))
        out.append(rect(1300, 640, 260, 18, 6, fill="#B07A4A", stroke=INK, stroke_width=6))
        for i, (col, r) in enumerate((("#3D8BFF", 26), ("#FF8AD8", 32), ("#FFA05A", 24))):
            x = 1340 + i * 84
            out.append(rect(x - r, 640 - 2 * r, 2 * r, 2 * r, 12, fill=col, stroke=INK, stroke_width=6))
    # baseboard and floor
    out.append(rect(x0, 748, 1920, 24, fill="#5B6E8C"))
    out.append(rect(x0, 770, 1920, 310, fill=floor))
    fl = []
    for x in range(-960, 2880 + (x0 * 2 if side else 0), 160):
        fl.append("M%d 770 L%d 1080" % (960 + (x - 960) * 0.5, x))
    out.append(path(" ".join(fl), fill="none", stroke="#7E93AE", stroke_width=4))
    out.append(path("M%d 860 L%d 860 M%d 960 L%d 960" % (x0, x1, x0, x1), fill="none",
                    stroke="#7E93AE", stroke_width=4))
    if side:
        return document(1920, 1080, [group(out, transform="translate(-1920 0)")], d)
    # wash bay markings and drain
    for x in range(300, 1620, 120):
        out.append(path("M%d 790 L%d 790" % (x, x + 60), stroke="#FFD43B", stroke_width=12,
                        stroke_linecap="round"))
    out.append(rect(760, 1010, 400, 40, 14, fill="#4E5B80", stroke=INK, stroke_width=6))
    for x in range(780, 1150, 30):
        out.append(path("M%d 1020 L%d 1040" % (x, x), stroke="#2B3452", stroke_width=8,
                        stroke_linecap="round"))
    for cx, cy, rx, ry in ((380, 930, 120, 22), (1560, 960, 150, 26), (1000, 880, 80, 14)):
        out.append(ellipse(cx, cy, rx, ry, fill="#BFE8FF", fill_opacity="0.6"))
        out.append(ellipse(cx - rx * 0.3, cy - ry * 0.2, rx * 0.3, ry * 0.25, fill=WHITE,
                           fill_opacity="0.7"))
    # buckets
    for x, col in ((180, "#FFD43B"), (1740, "#FF5C5C")):
        out.append(path("M%d 900 L%d 900 L%d 1010 L%d 1010 Z" % (x - 60, x + 60, x + 46, x - 46),
                        fill=col, stroke=INK, stroke_width=8, stroke_linejoin="round"))
        out.append(path("M%d 900 Q%d 790 %d 900" % (x - 54, x, x + 54), fill="none",
                        stroke=INK, stroke_width=7))
        for cx, cy, r in ((x - 30, 892, 20), (x + 4, 884, 24), (x + 34, 894, 18)):
            out.append(circle(cx, cy, r, fill=WHITE, stroke="#7CC8FF", stroke_width=4))
    return document(1920, 1080, out, d)
