"""The cars (800x400, one shared frame) and their tyres (160x160).

    frame            CAR_W, CAR_H, WHEEL_REAR, WHEEL_FRONT, WHEEL_R, ARCH_R, BODY_BOTTOM
    CARS             the four cars: silhouette corners, colours, details
    car layers       car_body, car_mud, car_foam, car_dirt, car_shine (each cut to the silhouette)
    tyres            tyre_clean, tyre_dirty, tyre_foam
"""

import math
import random

from art.draw import *  # noqa: F401,F403  (the palette and the helpers)


# ----------------------------------------------------------------------------
# shared car frame
# ----------------------------------------------------------------------------
CAR_W, CAR_H = 800, 400


WHEEL_REAR = (200, 320)
WHEEL_FRONT = (600, 320)
WHEEL_R = 70
ARCH_R = 84              # centre line of the arch outline
BODY_BOTTOM = 338        # sill line of every car


# ----------------------------------------------------------------------------
# cars
# ----------------------------------------------------------------------------
def car_outline(top_corners):
    """top_corners runs clockwise from the rear sill corner, over the roof, to
    the front sill corner. The sill and both wheel arches are appended."""
    corners = list(top_corners)
    pts = rounded(corners)
    pts += arch_pts(WHEEL_FRONT[0], WHEEL_FRONT[1], ARCH_R, BODY_BOTTOM)
    pts += arch_pts(WHEEL_REAR[0], WHEEL_REAR[1], ARCH_R, BODY_BOTTOM)
    return pts


def round_corners(pts, r):
    return rounded([(x, y, r) for x, y in pts], steps=6)


CARS = [
    dict(
        name="red hatchback",
        color="#FF5252", shade="#D93636", light="#FF9A8F",
        outline=[(50, BODY_BOTTOM, 22), (40, 232, 30), (64, 150, 46),
                 (156, 86, 60), (404, 80, 60), (545, 178, 34),
                 (728, 198, 44), (770, 250, 30), (768, BODY_BOTTOM, 22)],
        windows=[[(98, 182), (164, 114), (298, 108), (298, 182)],
                 [(322, 108), (394, 106), (500, 182), (322, 182)]],
        doors=[[(310, 190), (310, 326), (508, 326), (514, 190)]],
        handles=[(328, 206)],
        head=(720, 212, 780, 252), tail=(26, 176, 66, 222),
        bumper_rear=(20, 296, 92, 360), bumper_front=(712, 290, 790, 360),
        mirror=(508, 166),
        extras="hatch",
    ),
    dict(
        name="blue pickup",
        color="#3D8BFF", shade="#2A66CC", light="#8CC0FF",
        outline=[(46, BODY_BOTTOM, 16), (40, 188, 14), (316, 186, 8),
                 (324, 90, 30), (478, 84, 44), (566, 178, 28),
                 (738, 186, 44), (772, 232, 26), (770, BODY_BOTTOM, 18)],
        windows=[[(348, 180), (350, 110), (466, 108), (536, 180)]],
        doors=[[(340, 190), (340, 326), (508, 326), (514, 190)]],
        handles=[(356, 206)],
        head=(726, 196, 790, 240), tail=(24, 196, 62, 250),
        bumper_rear=(20, 300, 96, 360), bumper_front=(716, 292, 790, 360),
        mirror=(530, 168),
        extras="bed",
    ),
    dict(
        name="yellow taxi-like sedan",
        color="#FFC62E", shade="#E09E00", light="#FFE38A",
        outline=[(46, BODY_BOTTOM, 18), (40, 212, 24), (172, 196, 26),
                 (262, 102, 40), (332, 100, 4), (336, 68, 8), (406, 68, 8),
                 (410, 100, 4), (470, 100, 40), (566, 186, 26),
                 (736, 202, 44), (772, 250, 26), (770, BODY_BOTTOM, 18)],
        windows=[[(194, 190), (270, 122), (362, 120), (362, 190)],
                 [(382, 120), (460, 120), (544, 190), (382, 190)]],
        doors=[[(292, 196), (292, 326), (372, 326), (372, 196)],
               [(372, 196), (372, 326), (508, 326), (514, 196)]],
        handles=[(300, 240), (386, 240)],
        head=(726, 214, 790, 256), tail=(24, 212, 66, 252),
        bumper_rear=(20, 300, 96, 360), bumper_front=(716, 294, 790, 360),
        mirror=(546, 178),
        extras="taxi",
    ),
    dict(
        name="green van",
        color="#3CC46B", shade="#289A4F", light="#8EE6AC",
        outline=[(46, BODY_BOTTOM, 18), (40, 70, 44), (520, 60, 50),
                 (612, 172, 30), (738, 192, 44), (772, 240, 26),
                 (770, BODY_BOTTOM, 18)],
        windows=[[(78, 88), (244, 88), (244, 176), (78, 176)],
                 [(266, 88), (436, 88), (436, 176), (266, 176)],
                 [(460, 86), (506, 86), (588, 180), (460, 180)]],
        doors=[[(292, 186), (292, 326), (446, 326), (446, 186)],
               [(454, 186), (454, 326), (508, 326), (516, 190), (604, 190)]],
        handles=[(302, 240), (466, 240)],
        head=(724, 200, 790, 244), tail=(24, 100, 64, 168),
        bumper_rear=(20, 298, 96, 360), bumper_front=(714, 290, 790, 360),
        mirror=(594, 176),
        extras="van",
    ),
]


def car_silhouette(car):
    return car_outline(car["outline"])


def car_body(idx, car):
    sil = car_silhouette(car)
    col, shade, light = car["color"], car["shade"], car["light"]
    parts = []
    # main fill (outline drawn last on top so every detail sits under it)
    parts.append(poly(sil, fill=col))
    # lower shade and shoulder highlight, cut to the silhouette
    parts.append(poly(clip(sil, rect_pts(-10, 290, 810, 410)), fill=shade))
    top = min(y for _, y in sil)
    parts.append(poly(clip(sil, [(-10, top - 10), (810, top - 10), (810, top + 22),
                                 (-10, top + 22)]), fill=light, fill_opacity="0.55"))
    if car["extras"] == "taxi":
        # two rows of checks along the side
        for row in range(2):
            y0 = 208 + row * 12
            for i in range(40):
                x0 = 40 + i * 20
                if (i + row) % 2:
                    continue
                sq = clip(sil, rect_pts(x0, y0, x0 + 20, y0 + 12))
                if len(sq) >= 3:
                    parts.append(poly(sq, fill=INK))
        # roof sign panel (no lettering)
        parts.append(rect(346, 76, 50, 18, 6, fill=WHITE, stroke=INK, stroke_width=5))
    if car["extras"] == "van":
        stripe = clip(sil, rect_pts(-10, 196, 810, 222))
        parts.append(poly(stripe, fill=WHITE, fill_opacity="0.9"))
        stripe2 = clip(sil, rect_pts(-10, 226, 810, 236))
        parts.append(poly(stripe2, fill=car["light"]))
    if car["extras"] == "bed":
        parts.append(path("M58 206 L300 206", stroke=INK, stroke_width=7,
                          stroke_linecap="round", fill="none"))
        parts.append(path("M326 200 L326 300", stroke=INK, stroke_width=6,
                          stroke_linecap="round", fill="none"))
    if car["extras"] == "hatch":
        parts.append(path("M52 246 L92 190", stroke=shade, stroke_width=6,
                          stroke_linecap="round", fill="none"))
    # doors
    for d in car["doors"]:
        parts.append(path(poly_d(d, close=False), fill="none", stroke=INK,
                          stroke_width=5, stroke_linejoin="round",
                          stroke_linecap="round", stroke_opacity="0.55"))
    for hx, hy in car["handles"]:
        parts.append(rect(hx, hy, 38, 11, 5.5, fill=CHROME_DARK, stroke=INK,
                          stroke_width=4))
    # windows with a glare strip
    for w in car["windows"]:
        wp = round_corners(w, 14)
        parts.append(poly(wp, fill=GLASS, stroke=INK, stroke_width=8,
                          stroke_linejoin="round"))
        xs = [x for x, _ in w]
        ys = [y for _, y in w]
        # glare line x(y) = x0 - (y - 60) * 80 / 140, put it left of centre
        ymid = (min(ys) + max(ys)) / 2
        x0 = (min(xs) + max(xs)) / 2 - 0.22 * (max(xs) - min(xs)) + (ymid - 60) * 80 / 140
        glare = clip(wp, [(x0, 60), (x0 + 30, 60), (x0 - 50, 200), (x0 - 80, 200)])
        if len(glare) >= 3:
            parts.append(poly(glare, fill=WHITE, fill_opacity="0.7"))
        glare2 = clip(wp, [(x0 + 44, 60), (x0 + 56, 60), (x0 - 24, 200), (x0 - 36, 200)])
        if len(glare2) >= 3:
            parts.append(poly(glare2, fill=WHITE, fill_opacity="0.55"))
    # mirror
    mx, my = car["mirror"]
    parts.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (
        n(mx - 14), n(my), n(mx + 8), n(my - 6), n(mx + 12), n(my + 14),
        n(mx - 12), n(my + 16)), fill=shade, stroke=INK, stroke_width=5,
        stroke_linejoin="round"))
    # bumpers
    for key in ("bumper_rear", "bumper_front"):
        x0, y0, x1, y1 = car[key]
        b = clip(sil, rect_pts(x0, y0, x1, y1))
        if len(b) >= 3:
            parts.append(poly(b, fill=CHROME, stroke=INK, stroke_width=5,
                              stroke_linejoin="round"))
    # lights
    x0, y0, x1, y1 = car["head"]
    hl = clip(sil, circle_pts((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, 28,
                              ry=(y1 - y0) / 2))
    parts.append(poly(hl, fill="#FFF6B0", stroke=INK, stroke_width=5,
                      stroke_linejoin="round"))
    parts.append(circle((x0 + x1) / 2 - 6, (y0 + y1) / 2 - 4, 6, fill=WHITE))
    x0, y0, x1, y1 = car["tail"]
    tl = clip(sil, rect_pts(x0, y0, x1, y1))
    parts.append(poly(tl, fill="#FF3B3B" if idx else "#FFB020", stroke=INK,
                      stroke_width=5, stroke_linejoin="round"))
    # sill line (a soft dark line just above the bottom edge between arches)
    parts.append(path("M292 322 L508 322", stroke=INK, stroke_width=4,
                      stroke_opacity="0.35", stroke_linecap="round"))
    # arch rims: slightly darker inner edge around both arches
    for cx, cy in (WHEEL_REAR, WHEEL_FRONT):
        ap = arch_pts(cx, cy, ARCH_R + 9, BODY_BOTTOM, 20)
        parts.append(path(poly_d(ap, close=False), fill="none", stroke=shade,
                          stroke_width=8, stroke_linecap="round"))
    # outline on top
    parts.append(poly(sil, fill="none", stroke=INK, stroke_width=INK_W,
                      stroke_linejoin="round"))
    return document(CAR_W, CAR_H, parts)


def scatter_inside(rng, region, count, rmin, rmax, margin, tries=4000,
                   spread=0.0, others=None):
    """Random circles (cx, cy, r) fully inside the region.

    spread > 0 rejects circles overlapping earlier ones by more than
    (1 - spread) of their radii sum, which spreads them out evenly."""
    xs = [x for x, _ in region]
    ys = [y for _, y in region]
    out = []
    t = 0
    while len(out) < count and t < tries:
        t += 1
        r = rng.uniform(rmin, rmax)
        cx = rng.uniform(min(xs), max(xs))
        cy = rng.uniform(min(ys), max(ys))
        if spread and any(math.hypot(cx - ox, cy - oy) < (r + orr) * spread
                          for ox, oy, orr in out + (others or [])):
            continue
        if inside_poly((cx, cy), region) and edge_dist((cx, cy), region) >= r + margin:
            out.append((cx, cy, r))
    return out


def car_mud(idx, car):
    rng = random.Random(7100 + idx)
    sil = car_silhouette(car)
    parts = [poly(sil, fill=MUD, stroke=MUD_INK, stroke_width=INK_W,
                  stroke_linejoin="round")]
    # big edge patches of a lighter and a darker brown, cut to the silhouette
    xs = [x for x, _ in sil]
    ys = [y for _, y in sil]
    for k in range(16):
        cx = rng.uniform(min(xs), max(xs))
        cy = rng.uniform(min(ys), max(ys))
        h = soft_hull(rng, cx, cy, rng.uniform(40, 90), rng.uniform(0.8, 1.6),
                      rng.uniform(0, 3))
        piece = clip(sil, h)
        if len(piece) >= 3:
            parts.append(poly(piece, fill=MUD_DARK if k % 2 else MUD_LIGHT,
                              fill_opacity="0.8"))
    # hint of the windows so the car shape still reads under the mud
    for w in car["windows"]:
        wp = round_corners(w, 14)
        parts.append(poly(wp, fill=MUD_LIGHT, fill_opacity="0.55", stroke=MUD_DEEP,
                          stroke_width=6, stroke_opacity="0.5",
                          stroke_linejoin="round"))
    # splats fully inside
    placed = 0
    for _ in range(600):
        if placed >= 20:
            break
        r = rng.uniform(12, 30)
        cx = rng.uniform(min(xs), max(xs))
        cy = rng.uniform(min(ys), max(ys))
        pts = splat_pts(rng, cx, cy, r)
        if fits(pts, sil, 3):
            parts.append(path(smooth_d(pts), fill=MUD_DEEP if placed % 3 else MUD_DARK))
            placed += 1
    # small flecks
    for cx, cy, r in scatter_inside(rng, sil, 40, 3, 8, 2):
        parts.append(circle(cx, cy, r, fill=MUD_DEEP if rng.random() < 0.6 else MUD_LIGHT))
    # drips hanging from the upper body
    for _ in range(400):
        if placed >= 32:
            break
        x = rng.uniform(min(xs) + 20, max(xs) - 20)
        y = rng.uniform(150, 240)
        ln = rng.uniform(22, 50)
        w = rng.uniform(4, 6.5)
        drop = circle_pts(x, y + ln, w * 1.5, 12)
        head = blob_pts(rng, x, y, w * 2.6, 9, 0.2, 1.6)
        if fits(drop + head, sil, 3):
            parts.append(path(smooth_d(head), fill=MUD_DARK))
            parts.append(path("M%s %s L%s %s L%s %s Z" % (
                n(x - w), n(y), n(x + w), n(y), n(x), n(y + ln)), fill=MUD_DARK))
            parts.append(circle(x, y + ln, w * 1.5, fill=MUD_DARK))
            placed += 1
    # glossy wet highlights
    for cx, cy, r in scatter_inside(rng, sil, 14, 4, 9, 4):
        parts.append(ellipse(cx, cy, r * 1.6, r * 0.7, fill="#C89868", fill_opacity="0.7"))
    return document(CAR_W, CAR_H, parts)


def car_foam(idx, car):
    rng = random.Random(7200 + idx)
    sil = car_silhouette(car)
    # base: the silhouette (without its outline) in soft white
    parts = [poly(sil, fill="#F4FAFF", fill_opacity="0.9")]
    # bluish shade on the lower half for depth
    parts.append(poly(clip(sil, rect_pts(-10, 300, 810, 410)), fill="#D9ECFF",
                      fill_opacity="0.8"))
    bubbles = scatter_inside(rng, sil, 60, 16, 40, 1, 8000, 0.75)
    bubbles += scatter_inside(rng, sil, 90, 6, 15, 1, 8000, 0.6, bubbles)
    bubbles.sort(key=lambda b: -b[2])
    for cx, cy, r in bubbles:
        parts.append(bubble(cx, cy, r, fill_op="0.92" if r > 15 else "0.8"))
    return document(CAR_W, CAR_H, parts)


def car_dirt(idx, car):
    rng = random.Random(7300 + idx)
    sil = car_silhouette(car)
    parts = []
    xs = [x for x, _ in sil]
    ys = [y for _, y in sil]
    # large faint stains cut to the silhouette
    for k in range(12):
        cx = rng.uniform(min(xs), max(xs))
        cy = rng.uniform(min(ys) + 20, max(ys))
        h = soft_hull(rng, cx, cy, rng.uniform(30, 70), rng.uniform(0.8, 1.8),
                      rng.uniform(0, 3))
        piece = clip(sil, h)
        if len(piece) >= 3:
            parts.append(poly(piece, fill="#8A6038", fill_opacity="0.28"))
    # dust band along the sill
    parts.append(poly(clip(sil, rect_pts(-10, 296, 810, 410)), fill="#8A6038",
                      fill_opacity="0.3"))
    # spots fully inside
    for cx, cy, r in scatter_inside(rng, sil, 60, 4, 16, 2):
        pts = blob_pts(rng, cx, cy, r * 0.8, 8, 0.25)
        parts.append(path(smooth_d(pts), fill="#7A5230",
                          fill_opacity=n(rng.uniform(0.35, 0.6))))
    return document(CAR_W, CAR_H, parts)


def car_shine(idx, car):
    rng = random.Random(7400 + idx)
    sil = car_silhouette(car)
    parts = []
    # diagonal gloss sweeps cut to the silhouette
    for x0, wdt, op in ((150, 70, 0.35), (250, 24, 0.3), (470, 90, 0.3),
                        (590, 26, 0.28), (700, 40, 0.25)):
        band = [(x0, -10), (x0 + wdt, -10), (x0 + wdt - 200, 410), (x0 - 200, 410)]
        piece = clip(sil, band)
        if len(piece) >= 3:
            parts.append(poly(piece, fill=WHITE, fill_opacity=n(op)))
    # roof-line gleam
    top = min(y for _, y in sil)
    parts.append(poly(clip(sil, rect_pts(-10, top - 10, 810, top + 14)), fill=WHITE,
                      fill_opacity="0.45"))
    # sparkles fully inside
    spots = scatter_inside(rng, sil, 9, 14, 26, 2)
    for cx, cy, r in spots:
        parts.append(path(sparkle_d(cx, cy, r), fill=WHITE))
        parts.append(circle(cx, cy, r * 0.18, fill="#FFF9C4"))
    for cx, cy, r in scatter_inside(rng, sil, 16, 3, 6, 2):
        parts.append(circle(cx, cy, r, fill=WHITE, fill_opacity="0.9"))
    return document(CAR_W, CAR_H, parts)


# ----------------------------------------------------------------------------
# tyres (160x160, centre 80,80, radius 70)
# ----------------------------------------------------------------------------
TC = 80


def tyre_content(defs):
    rim_fill = defs.radial([(0, "#FFFFFF", 1), (60, CHROME, 1), (100, CHROME_DARK, 1)],
                           cx="40%", cy="35%", r="70%")
    p = [circle(TC, TC, 66, fill=RUBBER, stroke="#1C1A24", stroke_width=8)]
    # tread blocks
    for i in range(16):
        a = 2 * math.pi * i / 16
        x, y = TC + 60 * math.cos(a), TC + 60 * math.sin(a)
        p.append(rect(x - 3, y - 7, 6, 14, 3, fill="#4A4657",
                      transform="rotate(%s %s %s)" % (n(math.degrees(a)), n(x), n(y))))
    p.append(circle(TC, TC, 44, fill="#24212E"))
    p.append(circle(TC, TC, 40, fill=rim_fill, stroke="#7C8896", stroke_width=4))
    for i in range(5):
        a = 2 * math.pi * i / 5 - math.pi / 2
        x2, y2 = TC + 34 * math.cos(a), TC + 34 * math.sin(a)
        p.append(line(TC, TC, x2, y2, stroke="#8A96A4", stroke_width=11,
                      stroke_linecap="round"))
        p.append(line(TC, TC, x2, y2, stroke="#EEF2F6", stroke_width=5,
                      stroke_linecap="round"))
    p.append(circle(TC, TC, 13, fill="#C2CCD6", stroke="#7C8896", stroke_width=3))
    for i in range(5):
        a = 2 * math.pi * i / 5 - math.pi / 2 + math.pi / 5
        p.append(circle(TC + 7 * math.cos(a), TC + 7 * math.sin(a), 1.8, fill="#5E6A78"))
    # gloss on the rubber
    p.append(path("M%s %s A58 58 0 0 1 %s %s" % (n(TC - 52), n(TC - 22), n(TC - 22), n(TC - 52)),
                  fill="none", stroke="#FFFFFF", stroke_opacity="0.3", stroke_width=5,
                  stroke_linecap="round"))
    return p


def tyre_clean():
    d = Defs("tc")
    return document(160, 160, tyre_content(d), d)


def tyre_dirty():
    rng = random.Random(7500)
    disk = circle_pts(TC, TC, 70, 64)
    p = [circle(TC, TC, 66, fill=MUD, stroke=MUD_INK, stroke_width=8)]
    for k in range(10):
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(20, 60)
        h = soft_hull(rng, TC + rr * math.cos(a), TC + rr * math.sin(a),
                      rng.uniform(18, 34))
        piece = clip(disk, h)
        if len(piece) >= 3:
            p.append(poly(piece, fill=MUD_DARK if k % 2 else MUD_LIGHT, fill_opacity="0.85"))
    # the rim shape shows faintly through
    p.append(circle(TC, TC, 40, fill="none", stroke=MUD_DEEP, stroke_width=5, stroke_opacity="0.6"))
    p.append(circle(TC, TC, 13, fill=MUD_LIGHT, stroke=MUD_DEEP, stroke_width=3, stroke_opacity="0.6"))
    placed = 0
    for _ in range(300):
        if placed >= 8:
            break
        r = rng.uniform(7, 13)
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(0, 50)
        pts = splat_pts(rng, TC + rr * math.cos(a), TC + rr * math.sin(a), r)
        if fits(pts, disk, 3):
            p.append(path(smooth_d(pts), fill=MUD_DEEP))
            placed += 1
    for cx, cy, r in scatter_inside(rng, disk, 16, 2, 5, 3):
        p.append(circle(cx, cy, r, fill=MUD_DEEP if rng.random() < 0.5 else "#C89868"))
    return document(160, 160, p)


def tyre_foam():
    rng = random.Random(7600)
    disk = circle_pts(TC, TC, 70, 64)
    p = [circle(TC, TC, 68, fill="#F4FAFF", fill_opacity="0.92", stroke="#CFE6FF",
                stroke_width=4)]
    bs = scatter_inside(rng, disk, 14, 12, 22, 1, 4000, 0.75)
    bs += scatter_inside(rng, disk, 20, 5, 10, 1, 4000, 0.6, bs)
    bs.sort(key=lambda b: -b[2])
    for cx, cy, r in bs:
        p.append(bubble(cx, cy, r))
    return document(160, 160, p)
