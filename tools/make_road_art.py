#!/usr/bin/env python3
"""Generate the art of the car carousel and the road drive.

Standard library only; deterministic. Uses the helpers and palette of tools/art/draw.py and the
rules of make_art.py (SVG 1.1, presentation attributes only, percentage gradients,
width/height/viewBox on every file).

    python3 tools/make_road_art.py            # writes into assets/art/
    python3 tools/make_road_art.py OUTDIR     # writes into OUTDIR instead

The road is 80 world units long and 10 high (camera size 5), drawn in layers that the road scene
moves at different speeds (tools/make_road_scene.py places them):

    bg/road_sky.svg     800x100    the sky gradient over the whole road (its extent is the road's)
    bg/road_far.svg     4800x1000  sun, clouds and far blue hills (48 x 10 units, moves with 70 %
                                   of the camera's motion)
    bg/road_mid.svg     7200x500   hills, trees, houses and fences (72 x 5 units, 35 %)
    bg/road_tile_a.svg  2000x400   a 20 x 4 unit stretch of verge, road and grass (fixed)
    bg/road_tile_b.svg  2000x400   the same road with other roadside things
    bg/road_wash.svg    700x560    the car wash waiting at the end of the road
    bg/road_home.svg    600x460    the garage the car leaves at the start
    road/mud_patch.svg  360x120    a mud puddle on the asphalt
    road/mud_blob.svg   64x64      a mud droplet particle
    bg/showroom.svg     2560x1080  the carousel's showroom: spotlights, bunting and a turntable
    bg/poster_red.svg   300x220    posters of cars for the showroom's wall
    bg/poster_blue.svg  300x220
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import draw as A  # noqa: E402
from art.draw import (INK, WHITE, GLASS, CHROME, RUBBER, MUD, MUD_DARK, MUD_LIGHT,  # noqa: E402
                      n, rect, circle, ellipse, path, poly, group, document, Defs, cloud)

# Road geometry in the tiles' own units (100 per world unit; the tile's top is world y -1).
VERGE_TOP = 0        # grass verge from the top of the tile
KERB_TOP = 60        # upper kerb
ROAD_TOP = 80        # asphalt from here...
ROAD_BOTTOM = 320    # ...to here
KERB_BOTTOM = 340    # lower kerb, then grass to 400
ASPHALT = "#5A5E70"
ASPHALT_DARK = "#4B4F60"
GRASS = "#5CC24F"
GRASS_DARK = "#3E9F3C"


def hills_path(rng, width, base, amp, bumps, height):
    pts = []
    for i in range(bumps + 1):
        x = width * i / bumps
        y = base - amp * (0.5 + 0.5 * math.sin(i * 1.7 + rng.uniform(-0.4, 0.4))) - rng.uniform(0, amp * 0.3)
        pts.append((x, y))
    d = "M0 %s" % n(height)
    d += " L0 %s" % n(pts[0][1])
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += " Q%s %s %s %s" % (n((x0 + x1) / 2), n(min(y0, y1) - amp * 0.35), n(x1), n(y1))
    d += " L%s %s Z" % (n(width), n(height))
    return d


def road_sky():
    d = Defs("rs")
    sky = d.linear([(0, "#4FBFFF", 1), (70, "#BDEBFF", 1), (100, "#E6F8FF", 1)])
    return document(800, 100, [rect(0, 0, 800, 100, fill=sky)], d)


def road_far():
    rng = random.Random(1601)
    w, h = 4800, 1000
    out = []
    # the sun, high on the left part of the layer
    sx, sy = 900, 170
    out.append(circle(sx, sy, 140, fill="#FFF3A0", fill_opacity="0.5"))
    out.append(circle(sx, sy, 100, fill="#FFE14D", stroke="#FFC62E", stroke_width=10))
    for i in range(12):
        a = 2 * math.pi * i / 12
        out.append(A.line(sx + 150 * math.cos(a), sy + 150 * math.sin(a), sx + 195 * math.cos(a),
                          sy + 195 * math.sin(a), stroke="#FFE14D", stroke_width=16, stroke_linecap="round"))
    out.append(path("M%s %s Q%s %s %s %s" % (n(sx - 40), n(sy + 30), n(sx), n(sy + 60), n(sx + 40), n(sy + 30)),
                    fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"))
    out.append(circle(sx - 34, sy - 20, 10, fill=INK))
    out.append(circle(sx + 34, sy - 20, 10, fill=INK))
    for k in range(11):
        x = 200 + k * 440 + rng.uniform(-80, 80)
        y = 110 + rng.uniform(0, 200)
        out.append(cloud(x, y, rng.uniform(0.8, 1.5), op="0.95"))
    out.append(path(hills_path(rng, w, 760, 260, 14, h), fill="#A9D8F2"))
    out.append(path(hills_path(rng, w, 840, 180, 18, h), fill="#8CCFA8"))
    return document(w, h, out)


def tree(x, base, s, rng):
    top = base - 230 * s
    parts = [rect(x - 16 * s, base - 150 * s, 32 * s, 150 * s, 10 * s, fill="#9A6A3F", stroke=INK,
                  stroke_width=7)]
    kind = rng.randrange(3)
    if kind == 0:   # round
        parts.append(circle(x, top + 40 * s, 95 * s, fill="#3FAE4A", stroke=INK, stroke_width=9))
        parts.append(circle(x - 30 * s, top + 10 * s, 30 * s, fill="#6FD078"))
        for _ in range(4):
            parts.append(circle(x + rng.uniform(-55, 55) * s, top + rng.uniform(10, 90) * s, 11 * s,
                                fill="#FF5C5C", stroke=INK, stroke_width=4))
    elif kind == 1:  # pine
        for k in range(3):
            yb = base - 110 * s - k * 70 * s
            parts.append(poly([(x - (100 - 22 * k) * s, yb), (x, yb - 150 * s), (x + (100 - 22 * k) * s, yb)],
                              fill="#2F9A58", stroke=INK, stroke_width=8, stroke_linejoin="round"))
    else:            # cloud-like bush tree
        for dx, dy, r in ((-50, 40, 60), (50, 40, 60), (0, -10, 75)):
            parts.append(circle(x + dx * s, top + dy * s + 30 * s, r * s, fill="#4CBB52", stroke=INK,
                                stroke_width=8))
        parts.append(circle(x - 20 * s, top + 10 * s, 24 * s, fill="#7ED886"))
    return "\n".join(parts)


def house(x, base, col, roof, rng):
    w, h = 230, 170
    parts = [
        rect(x - w / 2, base - h, w, h, 10, fill=col, stroke=INK, stroke_width=8),
        poly([(x - w / 2 - 24, base - h + 6), (x, base - h - 110), (x + w / 2 + 24, base - h + 6)],
             fill=roof, stroke=INK, stroke_width=8, stroke_linejoin="round"),
        rect(x - 30, base - 95, 60, 95, 8, fill="#FF9A3D", stroke=INK, stroke_width=6),
        circle(x + 16, base - 48, 6, fill=INK),
    ]
    for wx in (x - 80, x + 50):
        parts.append(rect(wx, base - 140, 50, 44, 6, fill=GLASS, stroke=INK, stroke_width=6))
        parts.append(A.line(wx + 25, base - 140, wx + 25, base - 96, stroke=INK, stroke_width=4))
    parts.append(rect(x + 50, base - h - 80, 34, 60, 4, fill="#C9CFDA", stroke=INK, stroke_width=6))
    return "\n".join(parts)


def fence(x0, x1, base):
    parts = [rect(x0, base - 60, x1 - x0, 14, 5, fill=WHITE, stroke=INK, stroke_width=4),
             rect(x0, base - 30, x1 - x0, 14, 5, fill=WHITE, stroke=INK, stroke_width=4)]
    x = x0 + 10
    while x < x1 - 10:
        parts.append(poly([(x - 10, base), (x - 10, base - 75), (x, base - 90), (x + 10, base - 75), (x + 10, base)],
                          fill=WHITE, stroke=INK, stroke_width=4, stroke_linejoin="round"))
        x += 48
    return "\n".join(parts)


def road_mid():
    rng = random.Random(1602)
    w, h = 7200, 500
    base = 480
    out = [path(hills_path(rng, w, 330, 120, 24, h), fill="#7FD36B"),
           path(hills_path(rng, w, 420, 60, 30, h), fill="#62C357")]
    x = 120
    colours = [("#FFD43B", "#E85D5D"), ("#8CC0FF", "#9B5CFF"), ("#FFB8A0", "#2E9A4A"), ("#FFFFFF", "#FF7A3D")]
    k = 0
    while x < w - 120:
        pick = rng.random()
        if pick < 0.22:
            col, roof = colours[k % len(colours)]
            k += 1
            out.append(house(x + 120, base, col, roof, rng))
            x += 330
        elif pick < 0.35:
            out.append(fence(x, x + 300, base))
            x += 330
        else:
            out.append(tree(x + 60, base, rng.uniform(0.8, 1.1), rng))
            x += rng.uniform(180, 300)
    # flowers along the foot of the layer
    for _ in range(70):
        fx, fy = rng.uniform(0, w), rng.uniform(base - 10, base + 12)
        c = rng.choice(["#FF8AD8", "#FFD43B", "#FFFFFF", "#C48BFF", "#FF5C5C"])
        for i in range(5):
            a = 2 * math.pi * i / 5
            out.append(circle(fx + 8 * math.cos(a), fy + 8 * math.sin(a), 6, fill=c))
        out.append(circle(fx, fy, 5, fill="#FFC62E"))
    return document(w, h, out)


def signpost(x, y, arrow=True):
    parts = [rect(x - 7, y - 120, 14, 130, 5, fill="#9A6A3F", stroke=INK, stroke_width=5)]
    if arrow:
        parts.append(poly([(x - 50, y - 150), (x + 30, y - 150), (x + 60, y - 125), (x + 30, y - 100), (x - 50, y - 100)],
                          fill="#3D8BFF", stroke=INK, stroke_width=6, stroke_linejoin="round"))
        parts.append(A.small_car_icon(x, y - 122, 0.32, WHITE))
    return "\n".join(parts)


def road_tile(seed, extras):
    rng = random.Random(seed)
    w, h = 2000, 400
    d = Defs("rt%d" % seed)
    verge = d.linear([(0, "#6CD15E", 1), (100, GRASS, 1)])
    out = [rect(0, 0, w, KERB_TOP, fill=verge),
           rect(0, KERB_TOP, w, ROAD_TOP - KERB_TOP, fill="#D9D9E0"),
           rect(0, ROAD_TOP, w, ROAD_BOTTOM - ROAD_TOP, fill=ASPHALT),
           rect(0, ROAD_BOTTOM, w, KERB_BOTTOM - ROAD_BOTTOM, fill="#D9D9E0"),
           rect(0, KERB_BOTTOM, w, h - KERB_BOTTOM, fill=GRASS_DARK)]
    for x in range(0, w, 100):
        out.append(rect(x, KERB_TOP, 50, ROAD_TOP - KERB_TOP, fill="#FF5C5C"))
        out.append(rect(x + 50, ROAD_BOTTOM, 50, KERB_BOTTOM - ROAD_BOTTOM, fill="#FF5C5C"))
    # asphalt texture and the dashed centre line (the tile repeats every 2000, dashes every 250)
    for _ in range(60):
        out.append(ellipse(rng.uniform(0, w), rng.uniform(ROAD_TOP + 10, ROAD_BOTTOM - 10), rng.uniform(8, 30),
                           rng.uniform(3, 7), fill=ASPHALT_DARK))
    mid = (ROAD_TOP + ROAD_BOTTOM) / 2
    for x in range(40, w, 250):
        out.append(rect(x, mid - 10, 140, 20, 10, fill=WHITE, fill_opacity="0.9"))
    # grass tufts on the verges
    for _ in range(50):
        gx = rng.uniform(0, w)
        for gy, col in ((rng.uniform(20, 55), GRASS_DARK), (rng.uniform(360, 395), "#2F8A36")):
            out.append(path("M%s %s l-7 -18 M%s %s l0 -22 M%s %s l7 -18" % (n(gx), n(gy), n(gx), n(gy), n(gx), n(gy)),
                            stroke=col, stroke_width=5, stroke_linecap="round"))
    out.extend(extras(rng))
    return document(w, h, out, d)


def tile_a_extras(rng):
    out = [signpost(300, 58)]
    for x in (900, 1500):
        out.append(circle(x, 370, 22, fill="#FFD43B", stroke=INK, stroke_width=5))
        out.append(circle(x, 370, 9, fill="#FF8A3D"))
    out.append(group([rect(-40, -70, 80, 70, 8, fill="#FF9A3D", stroke=INK, stroke_width=6),
                      rect(-30, -90, 60, 24, 8, fill="#FF9A3D", stroke=INK, stroke_width=6),
                      rect(-40, -52, 80, 16, fill=WHITE)], transform="translate(1750 58)"))
    return out


def tile_b_extras(rng):
    out = []
    # a striped traffic cone and a bench of bushes on the verge
    out.append(poly([(560, 58), (600, -30), (640, 58)], fill="#FF7A3D", stroke=INK, stroke_width=6,
                    stroke_linejoin="round"))
    out.append(rect(575, 0, 50, 14, fill=WHITE))
    for x in (1100, 1160, 1220):
        out.append(circle(x, 30, 42, fill="#3FAE4A", stroke=INK, stroke_width=6))
    out.append(signpost(1700, 58, arrow=True))
    for x in (400, 1300):
        out.append(circle(x, 375, 18, fill=WHITE, stroke=INK, stroke_width=4))
        out.append(circle(x, 375, 7, fill="#FFC62E"))
    return out


def road_wash():
    """The car wash at the end of the road: a bright building with a drive-in arch and bubbles."""
    w, h = 700, 560
    base = 540
    d = Defs("rw")
    wall = d.linear([(0, "#8CE0FF", 1), (100, "#4FB7F0", 1)])
    out = [rect(40, 160, 620, base - 160, 24, fill=wall, stroke=INK, stroke_width=12),
           path("M170 %d L170 330 A180 150 0 0 1 530 330 L530 %d Z" % (base, base), fill="#2B2340", fill_opacity="0.85",
                stroke=INK, stroke_width=10),
           ]
    # roller brushes inside the arch
    for x in (230, 470):
        out.append(rect(x - 32, 300, 64, base - 310, 30, fill="#FF5CA8", stroke=INK, stroke_width=8))
        for y in range(320, base - 20, 36):
            out.append(A.line(x - 26, y, x + 26, y + 14, stroke="#FFC2E6", stroke_width=8, stroke_linecap="round"))
    # the sign on the roof: a car and bubbles, no words
    out.append(rect(120, 30, 460, 140, 36, fill="#FFD43B", stroke=INK, stroke_width=12))
    out.append(A.small_car_icon(330, 112, 1.5, "#FF5C5C"))
    for cx, cy, r in ((470, 70, 24), (510, 108, 16), (450, 128, 12), (200, 72, 18), (170, 112, 12)):
        out.append(A.bubble(cx, cy, r))
    # bubbles floating out of the arch
    for cx, cy, r in ((120, 260, 26), (600, 240, 30), (640, 330, 18), (80, 360, 16), (350, 200, 14)):
        out.append(A.bubble(cx, cy, r, fill_op="0.75"))
    return document(w, h, out, d)


def road_home():
    """The garage the car drives out of at the start of the road."""
    w, h = 600, 460
    base = 440
    out = [rect(40, 150, 520, base - 150, 20, fill="#FFE38A", stroke=INK, stroke_width=10),
           poly([(10, 170), (300, 20), (590, 170)], fill="#E85D5D", stroke=INK, stroke_width=10,
                stroke_linejoin="round"),
           rect(130, 230, 340, base - 230, 14, fill="#C9CFDA", stroke=INK, stroke_width=8)]
    for y in range(260, base - 10, 40):
        out.append(A.line(140, y, 460, y, stroke="#8A93A6", stroke_width=8))
    out.append(circle(300, 110, 40, fill=GLASS, stroke=INK, stroke_width=8))
    out.append(A.line(300, 70, 300, 150, stroke=INK, stroke_width=6))
    out.append(A.line(260, 110, 340, 110, stroke=INK, stroke_width=6))
    return document(w, h, out)


def mud_patch():
    rng = random.Random(1603)
    w, h = 360, 120
    cx, cy = 180, 64
    out = [ellipse(cx, cy + 6, 170, 44, fill=MUD_DARK)]
    pts = A.blob_pts(rng, cx, cy, 40, count=12, jitter=0.15, stretch=3.8)
    out.append(path(A.smooth_d(pts), fill=MUD, stroke=A.MUD_INK, stroke_width=6))
    for _ in range(7):
        out.append(ellipse(cx + rng.uniform(-110, 110), cy + rng.uniform(-14, 14), rng.uniform(10, 26),
                           rng.uniform(4, 8), fill=MUD_LIGHT, fill_opacity="0.9"))
    for _ in range(5):
        out.append(circle(cx + rng.uniform(-150, 150), cy + rng.uniform(-40, -20), rng.uniform(5, 10), fill=MUD,
                          stroke=A.MUD_INK, stroke_width=3))
    out.append(ellipse(cx - 40, cy - 10, 40, 7, fill=WHITE, fill_opacity="0.35"))
    return document(w, h, out)


def mud_blob():
    return document(64, 64, [path(A.smooth_d(A.blob_pts(random.Random(1604), 32, 32, 26, count=8, jitter=0.25)),
                                  fill=WHITE)])


def showroom():
    """The carousel's room: a bright garage with spotlights, bunting and a turntable."""
    rng = random.Random(1605)
    w, h = 2560, 1080
    d = Defs("sh")
    wall = d.linear([(0, "#FFE7B8", 1), (100, "#FFD08A", 1)])
    floor = d.linear([(0, "#B8C3D6", 1), (100, "#8E9BB3", 1)])
    light = d.linear([(0, "#FFFFFF", 0.7), (100, "#FFFFFF", 0)])
    out = [rect(0, 0, w, 780, fill=wall), rect(0, 780, w, 300, fill=floor),
           rect(0, 760, w, 30, fill="#E89B2E")]
    # wall panels
    for x in range(0, w, 320):
        out.append(rect(x + 20, 120, 280, 560, 30, fill="#FFF3D6", fill_opacity="0.6"))
    # (the posters of cars on the walls are sprites of their own: bg/poster_*.svg)
    # bunting across the top
    for row, y0 in ((0, 60), (1, 110)):
        xs = list(range(-40 + row * 60, w + 80, 120))
        out.append(path("M%d %d " % (xs[0], y0) + " ".join("Q%d %d %d %d" % (x + 60, y0 + 40, x + 120, y0) for x in xs[:-1]),
                        fill="none", stroke=INK, stroke_width=6))
        cols = ["#FF5C5C", "#FFD43B", "#4CC36A", "#3D8BFF", "#C48BFF"]
        for i, x in enumerate(xs[:-1]):
            px = x + 60
            out.append(poly([(px - 34, y0 + 18), (px + 34, y0 + 18), (px, y0 + 84)], fill=cols[(i + row) % 5],
                            stroke=INK, stroke_width=5, stroke_linejoin="round"))
    # spotlights onto the middle
    out.append(poly([(1200, 140), (1360, 140), (1620, 860), (940, 860)], fill=light))
    for x in (1130, 1430):
        out.append(rect(x - 50, 110, 100, 60, 18, fill="#6E7A8E", stroke=INK, stroke_width=8))
        out.append(ellipse(x, 172, 40, 12, fill="#FFF3A0", stroke=INK, stroke_width=5))
    # the turntable under the middle car
    out.append(ellipse(1280, 900, 560, 90, fill="#6E7A8E", stroke=INK, stroke_width=12))
    out.append(ellipse(1280, 886, 520, 72, fill="#C9CFDA", stroke=INK, stroke_width=8))
    for k in range(10):
        a = 2 * math.pi * k / 10
        out.append(circle(1280 + 470 * math.cos(a), 886 + 60 * math.sin(a), 9, fill="#FFD43B", stroke=INK,
                          stroke_width=3))
    # stacks of tyres and a tool box by the walls
    for x in (420, 2140):
        for k in range(3):
            out.append(ellipse(x, 860 - 46 * k, 90, 30, fill=RUBBER, stroke=INK, stroke_width=7))
            out.append(ellipse(x, 860 - 46 * k, 40, 12, fill="#555266"))
    out.append(rect(640, 800, 170, 110, 14, fill="#E85D5D", stroke=INK, stroke_width=8))
    out.append(rect(690, 780, 70, 28, 8, fill="none", stroke=INK, stroke_width=8))
    out.append(rect(1760, 790, 150, 120, 14, fill="#4CC36A", stroke=INK, stroke_width=8))
    # floor shine
    for _ in range(14):
        out.append(ellipse(rng.uniform(0, w), rng.uniform(960, 1060), rng.uniform(40, 120), 8, fill=WHITE,
                           fill_opacity="0.3"))
    return document(w, h, out, d)


def poster(col):
    """A poster of a car for the showroom's wall, 300x220 with a margin round its frame. It is a
    sprite of its own so that the scene can hang it where every screen shape shows it whole."""
    out = [rect(10, 10, 280, 200, 20, fill=WHITE, stroke=INK, stroke_width=10), A.small_car_icon(150, 132, 1.6, col)]
    for sx in (50, 250):
        out.append(path(A.sparkle_d(sx, 50, 22), fill="#FFC62E"))
    return document(300, 220, out)


def main():
    if len(sys.argv) > 1:
        A.OUT_DIR = os.path.abspath(sys.argv[1])
    A.write("bg/road_sky.svg", road_sky())
    A.write("bg/road_far.svg", road_far())
    A.write("bg/road_mid.svg", road_mid())
    A.write("bg/road_tile_a.svg", road_tile(1611, tile_a_extras))
    A.write("bg/road_tile_b.svg", road_tile(1612, tile_b_extras))
    A.write("bg/road_wash.svg", road_wash())
    A.write("bg/road_home.svg", road_home())
    A.write("road/mud_patch.svg", mud_patch())
    A.write("road/mud_blob.svg", mud_blob())
    A.write("bg/showroom.svg", showroom())
    A.write("bg/poster_red.svg", poster("#FF5C5C"))
    A.write("bg/poster_blue.svg", poster("#3D8BFF"))
    print("wrote %d SVG files into %s" % (len(A.WRITTEN), A.OUT_DIR))


if __name__ == "__main__":
    main()
