#!/usr/bin/env python3
"""Generate every SVG art asset of the Car Wash game.

Standard library only. Deterministic: running it twice writes identical files.

    python3 tools/make_art.py            # writes into assets/art/
    python3 tools/make_art.py OUTDIR     # writes into OUTDIR instead

Rules the output follows so that the game's rasteriser draws it correctly:
SVG 1.1, plain shapes and paths, presentation attributes only (no CSS, no
filters, no text, no external references, no clipPath/mask), gradients only
with percentage coordinates, and every file has width, height and viewBox.

Anything that must stay inside a car silhouette (mud, foam, dirt, shine) is
cut geometrically here (polygon clipping / inside tests), because the
rasteriser has no clipping support.
"""

import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "art")

# ----------------------------------------------------------------------------
# palette
# ----------------------------------------------------------------------------
INK = "#2B2340"          # outline colour used everywhere
INK_W = 12               # car outline width (800x400 frame)
WHITE = "#FFFFFF"
GLASS = "#9FE3FF"
GLASS_DARK = "#6CC4EE"
CHROME = "#D9E1EA"
CHROME_DARK = "#9AA6B4"
RUBBER = "#34313F"
MUD = "#8B5A2B"
MUD_DARK = "#6B4220"
MUD_DEEP = "#553318"
MUD_LIGHT = "#A8743F"
MUD_INK = "#4A2E14"

# shared car frame
CAR_W, CAR_H = 800, 400
WHEEL_REAR = (200, 320)
WHEEL_FRONT = (600, 320)
WHEEL_R = 70
ARCH_R = 84              # centre line of the arch outline
BODY_BOTTOM = 338        # sill line of every car


# ----------------------------------------------------------------------------
# small SVG helpers
# ----------------------------------------------------------------------------
def n(v):
    """Format a number compactly and deterministically."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = n(v)
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def el(tag, **kw):
    return "<%s %s/>" % (tag, attrs(**kw))


def circle(cx, cy, r, **kw):
    return el("circle", cx=n(cx), cy=n(cy), r=n(r), **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=n(cx), cy=n(cy), rx=n(rx), ry=n(ry), **kw)


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=n(x), y=n(y), width=n(w), height=n(h),
              rx=n(rx) if rx else None, ry=n(rx) if rx else None, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def line(x1, y1, x2, y2, **kw):
    return el("line", x1=n(x1), y1=n(y1), x2=n(x2), y2=n(y2), **kw)


def poly_d(pts, close=True):
    if not pts:
        return ""
    s = "M" + " L".join("%s %s" % (n(x), n(y)) for x, y in pts)
    return s + (" Z" if close else "")


def poly(pts, **kw):
    return path(poly_d(pts), **kw)


def smooth_d(pts):
    """Closed smooth curve through the midpoints of a point loop.

    The curve stays inside the convex hull of the points, so testing the
    points is enough to keep the curve inside a region."""
    m = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % m][0]) / 2,
             (pts[i][1] + pts[(i + 1) % m][1]) / 2) for i in range(m)]
    d = "M%s %s" % (n(mids[-1][0]), n(mids[-1][1]))
    for i in range(m):
        d += " Q%s %s %s %s" % (n(pts[i][0]), n(pts[i][1]),
                                n(mids[i][0]), n(mids[i][1]))
    return d + " Z"


def group(content, transform=None, **kw):
    if isinstance(content, (list, tuple)):
        content = "\n".join(content)
    a = attrs(transform=transform, **kw)
    return "<g%s>\n%s\n</g>" % ((" " + a) if a else "", content)


class Defs:
    """Collects gradient definitions for one document."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.items = []

    def linear(self, stops, x1="0%", y1="0%", x2="0%", y2="100%"):
        gid = "%s_lg%d" % (self.prefix, len(self.items))
        s = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">'
             % (gid, x1, y1, x2, y2)]
        for off, col, op in stops:
            s.append('<stop offset="%d%%" stop-color="%s" stop-opacity="%s"/>'
                     % (off, col, n(op)))
        s.append("</linearGradient>")
        self.items.append("\n".join(s))
        return "url(#%s)" % gid

    def radial(self, stops, cx="50%", cy="50%", r="50%"):
        gid = "%s_rg%d" % (self.prefix, len(self.items))
        s = ['<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">'
             % (gid, cx, cy, r, cx, cy)]
        for off, col, op in stops:
            s.append('<stop offset="%d%%" stop-color="%s" stop-opacity="%s"/>'
                     % (off, col, n(op)))
        s.append("</radialGradient>")
        self.items.append("\n".join(s))
        return "url(#%s)" % gid

    def render(self):
        if not self.items:
            return ""
        return "<defs>\n%s\n</defs>\n" % "\n".join(self.items)


def document(w, h, body, defs=None, vb=None):
    if isinstance(body, (list, tuple)):
        body = "\n".join(body)
    vb = vb or "0 0 %d %d" % (w, h)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
            'width="%d" height="%d" viewBox="%s">\n%s%s\n</svg>\n'
            % (w, h, vb, defs.render() if defs else "", body))


WRITTEN = []


def write(rel, text):
    full = os.path.join(OUT_DIR, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    WRITTEN.append(rel)


def outlined(**extra):
    """Common style: fill + thick round ink outline."""
    kw = dict(stroke=INK, stroke_linejoin="round", stroke_linecap="round")
    kw.update(extra)
    return kw


# ----------------------------------------------------------------------------
# geometry
# ----------------------------------------------------------------------------
def circle_pts(cx, cy, r, count=32, ry=None, rot=0.0):
    ry = r if ry is None else ry
    out = []
    c, s = math.cos(rot), math.sin(rot)
    for i in range(count):
        a = 2 * math.pi * i / count
        x, y = r * math.cos(a), ry * math.sin(a)
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


def rect_pts(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def rounded(corners, steps=10):
    """Polygon with per-vertex fillets. corners: [(x, y, radius), ...]."""
    out = []
    m = len(corners)
    for i, (x, y, r) in enumerate(corners):
        if r <= 0:
            out.append((x, y))
            continue
        px, py, _ = corners[i - 1]
        nx, ny, _ = corners[(i + 1) % m]
        d1 = math.hypot(px - x, py - y)
        d2 = math.hypot(nx - x, ny - y)
        d = min(r, d1 / 2, d2 / 2)
        ax, ay = x + (px - x) * d / d1, y + (py - y) * d / d1
        bx, by = x + (nx - x) * d / d2, y + (ny - y) * d / d2
        for k in range(steps + 1):
            t = k / steps
            out.append(((1 - t) ** 2 * ax + 2 * (1 - t) * t * x + t * t * bx,
                        (1 - t) ** 2 * ay + 2 * (1 - t) * t * y + t * t * by))
    return out


def arch_pts(cx, cy, radius, bottom, count=28):
    """Wheel arch from the front end to the rear end (x decreasing)."""
    t0 = math.asin((cy - bottom) / radius)
    out = []
    for i in range(count + 1):
        t = t0 + (math.pi - 2 * t0) * i / count
        out.append((cx + radius * math.cos(t), cy - radius * math.sin(t)))
    return out


def area(pts):
    a = 0.0
    for i in range(len(pts)):
        x1, y1 = pts[i - 1]
        x2, y2 = pts[i]
        a += x1 * y2 - x2 * y1
    return a / 2


def clip(subject, clip_poly):
    """Sutherland-Hodgman: subject (any simple polygon) cut by a convex one."""
    orient = 1 if area(clip_poly) > 0 else -1
    output = list(subject)
    for i in range(len(clip_poly)):
        ax, ay = clip_poly[i - 1]
        bx, by = clip_poly[i]
        inp, output = output, []
        if not inp:
            break

        def inside(p):
            return ((bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax)) * orient >= 0

        def cross(p, q):
            dx, dy = q[0] - p[0], q[1] - p[1]
            ex, ey = bx - ax, by - ay
            den = dx * ey - dy * ex
            if abs(den) < 1e-12:
                return q
            t = ((ax - p[0]) * ey - (ay - p[1]) * ex) / den
            return (p[0] + t * dx, p[1] + t * dy)

        s = inp[-1]
        for e in inp:
            if inside(e):
                if not inside(s):
                    output.append(cross(s, e))
                output.append(e)
            elif inside(s):
                output.append(cross(s, e))
            s = e
    return output


def hull(pts):
    pts = sorted(set(pts))
    if len(pts) < 3:
        return pts

    def cr(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cr(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cr(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def inside_poly(p, pts):
    x, y = p
    c = False
    for i in range(len(pts)):
        x1, y1 = pts[i - 1]
        x2, y2 = pts[i]
        if (y1 > y) != (y2 > y):
            xi = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if xi > x:
                c = not c
    return c


def edge_dist(p, pts):
    best = 1e18
    px, py = p
    for i in range(len(pts)):
        x1, y1 = pts[i - 1]
        x2, y2 = pts[i]
        dx, dy = x2 - x1, y2 - y1
        ll = dx * dx + dy * dy
        t = 0 if ll == 0 else max(0, min(1, ((px - x1) * dx + (py - y1) * dy) / ll))
        best = min(best, math.hypot(px - x1 - t * dx, py - y1 - t * dy))
    return best


def fits(points, region, margin):
    return all(inside_poly(p, region) and edge_dist(p, region) >= margin
               for p in points)


def blob_pts(rng, cx, cy, r, count=9, jitter=0.35, stretch=1.0, rot=0.0):
    out = []
    c, s = math.cos(rot), math.sin(rot)
    for i in range(count):
        a = 2 * math.pi * (i + rng.uniform(-0.25, 0.25)) / count
        rr = r * (1 + rng.uniform(-jitter, jitter))
        x, y = rr * math.cos(a) * stretch, rr * math.sin(a)
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


def chaikin(pts, rounds=3):
    for _ in range(rounds):
        out = []
        m = len(pts)
        for i in range(m):
            (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % m]
            out.append((0.75 * x1 + 0.25 * x2, 0.75 * y1 + 0.25 * y2))
            out.append((0.25 * x1 + 0.75 * x2, 0.25 * y1 + 0.75 * y2))
        pts = out
    return pts


def soft_hull(rng, cx, cy, r, stretch=1.0, rot=0.0):
    """Smooth convex blob (usable as a clip region)."""
    return hull(chaikin(blob_pts(rng, cx, cy, r, 8, 0.3, stretch, rot), 3))


def splat_pts(rng, cx, cy, r):
    """Mud splat: a lumpy core with a few pointed lobes."""
    out = []
    count = 14
    for i in range(count):
        a = 2 * math.pi * i / count
        rr = r * (rng.uniform(0.75, 1.0) if i % 2 else rng.uniform(0.9, 1.45))
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


def star_pts(cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    out = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / points
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def sparkle_d(cx, cy, r, thin=0.22):
    """Four-point sparkle with concave sides."""
    k = r * thin
    return ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        n(cx), n(cy - r),
        n(cx + k), n(cy - k), n(cx + r), n(cy),
        n(cx + k), n(cy + k), n(cx), n(cy + r),
        n(cx - k), n(cy + k), n(cx - r), n(cy),
        n(cx - k), n(cy - k), n(cx), n(cy - r)))


def capsule_pts(x1, y1, x2, y2, r, count=12):
    """Convex stadium around the segment (x1,y1)-(x2,y2)."""
    a = math.atan2(y2 - y1, x2 - x1)
    out = []
    for i in range(count + 1):
        t = a + math.pi / 2 + math.pi * i / count
        out.append((x1 + r * math.cos(t), y1 + r * math.sin(t)))
    for i in range(count + 1):
        t = a - math.pi / 2 + math.pi * i / count
        out.append((x2 + r * math.cos(t), y2 + r * math.sin(t)))
    return out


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


def bubble(cx, cy, r, ring="#BFDFFF", fill=WHITE, fill_op="0.95"):
    return "\n".join([
        circle(cx, cy, r, fill=fill, fill_opacity=fill_op, stroke=ring,
               stroke_width=max(2, r * 0.12)),
        ellipse(cx - r * 0.35, cy - r * 0.38, r * 0.28, r * 0.18, fill=WHITE,
                transform="rotate(-35 %s %s)" % (n(cx - r * 0.35), n(cy - r * 0.38))),
    ])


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
# backgrounds (1920x1080)
# ----------------------------------------------------------------------------
def cloud(cx, cy, s, fill=WHITE, op="1"):
    return "\n".join([
        ellipse(cx, cy + 10 * s, 90 * s, 34 * s, fill=fill, fill_opacity=op),
        circle(cx - 40 * s, cy, 36 * s, fill=fill, fill_opacity=op),
        circle(cx + 6 * s, cy - 18 * s, 48 * s, fill=fill, fill_opacity=op),
        circle(cx + 50 * s, cy + 2 * s, 32 * s, fill=fill, fill_opacity=op),
    ])


def small_car_icon(x, y, s, col):
    """Tiny side-view car pictogram used on the sign."""
    g = [
        path("M-60 10 L-56 -12 Q-54 -18 -46 -18 L-30 -18 L-16 -38 Q-12 -42 -4 -42 "
             "L26 -42 Q32 -42 36 -36 L48 -18 L56 -16 Q64 -14 64 -6 L64 10 Z",
             fill=col, stroke=INK, stroke_width=6, stroke_linejoin="round"),
        path("M-12 -20 L-2 -34 L12 -34 L12 -20 Z", fill=GLASS, stroke=INK,
             stroke_width=4, stroke_linejoin="round"),
        path("M20 -20 L20 -34 L30 -34 L38 -20 Z", fill=GLASS, stroke=INK,
             stroke_width=4, stroke_linejoin="round"),
        circle(-34, 12, 13, fill=RUBBER, stroke=INK, stroke_width=5),
        circle(38, 12, 13, fill=RUBBER, stroke=INK, stroke_width=5),
        circle(-34, 12, 5, fill=CHROME), circle(38, 12, 5, fill=CHROME),
    ]
    return group(g, transform="translate(%s %s) scale(%s)" % (n(x), n(y), n(s)))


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


def sky_and_hills(d, ground_top):
    sky = d.linear([(0, "#5EC8FF", 1), (100, "#CFF1FF", 1)])
    out = [rect(0, 0, 1920, 1080, fill=sky)]
    out.append(circle(1640, 180, 150, fill="#FFF3A0", fill_opacity="0.5"))
    out.append(circle(1640, 180, 110, fill="#FFE14D", stroke="#FFC62E", stroke_width=10))
    for i in range(12):
        a = 2 * math.pi * i / 12
        out.append(line(1640 + 170 * math.cos(a), 180 + 170 * math.sin(a),
                        1640 + 215 * math.cos(a), 180 + 215 * math.sin(a),
                        stroke="#FFE14D", stroke_width=16, stroke_linecap="round"))
    out.append(cloud(300, 170, 1.4))
    out.append(cloud(900, 120, 1.0))
    out.append(cloud(1250, 300, 0.8, op="0.85"))
    out.append(path("M0 %d Q300 %d 620 %d T1260 %d T1920 %d L1920 1080 L0 1080 Z" % (
        ground_top - 120, ground_top - 300, ground_top - 110, ground_top - 130, ground_top - 160),
        fill="#8EDB7A"))
    out.append(path("M0 %d Q420 %d 900 %d T1920 %d L1920 1080 L0 1080 Z" % (
        ground_top - 40, ground_top - 200, ground_top - 50, ground_top - 60), fill="#6CC95E"))
    return out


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


def road_bg():
    d = Defs("rd")
    out = sky_and_hills(d, 760)
    out.append(rect(0, 760, 1920, 320, fill="#5CC24F"))
    # trees
    for x, s in ((160, 1.0), (520, 0.8), (1320, 0.9), (1780, 1.1)):
        out.append(rect(x - 14 * s, 760 - 120 * s, 28 * s, 130 * s, 8, fill="#9A6A3F",
                        stroke=INK, stroke_width=6))
        out.append(circle(x, 760 - 160 * s, 70 * s, fill="#3FAE4A", stroke=INK, stroke_width=8))
        out.append(circle(x - 20 * s, 760 - 185 * s, 22 * s, fill="#6FD078"))
    # road strip
    out.append(rect(0, 800, 1920, 20, fill="#D9D9E0"))
    out.append(rect(0, 820, 1920, 190, fill="#55596B"))
    out.append(rect(0, 1010, 1920, 20, fill="#D9D9E0"))
    for x in range(40, 1920, 200):
        out.append(rect(x, 906, 110, 18, 9, fill="#FFFFFF"))
    for x in range(0, 1920, 80):
        out.append(rect(x, 800, 40, 20, fill="#FF5C5C"))
        out.append(rect(x + 40, 1010, 40, 20, fill="#FF5C5C"))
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


# ----------------------------------------------------------------------------
# buttons and UI
# ----------------------------------------------------------------------------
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


# ----------------------------------------------------------------------------
# main
# ----------------------------------------------------------------------------
def main():
    global OUT_DIR
    if len(sys.argv) > 1:
        OUT_DIR = os.path.abspath(sys.argv[1])

    for i, car in enumerate(CARS):
        write("cars/car%d_body.svg" % i, car_body(i, car))
        write("cars/car%d_mud.svg" % i, car_mud(i, car))
        write("cars/car%d_foam.svg" % i, car_foam(i, car))
        write("cars/car%d_dirt.svg" % i, car_dirt(i, car))
        write("cars/car%d_shine.svg" % i, car_shine(i, car))
    write("cars/tyre_clean.svg", tyre_clean())
    write("cars/tyre_dirty.svg", tyre_dirty())
    write("cars/tyre_foam.svg", tyre_foam())

    write("tools/shower.svg", document(256, 256, shower_parts()))
    write("tools/sponge.svg", document(256, 256, sponge_parts()))
    write("tools/brush.svg", document(256, 256, brush_parts()))
    write("tools/dryer.svg", document(256, 256, dryer_parts()))
    write("tools/water_drop.svg", water_drop())
    write("tools/bubble.svg", bubble_sprite())
    write("tools/sparkle.svg", sparkle_sprite())
    write("tools/star.svg", star_sprite())
    write("tools/confetti.svg", confetti_sprite())

    write("ui/hand_pointer.svg", hand_pointer())
    write("ui/arrow_down.svg", arrow_down())
    write("ui/glow_ring.svg", glow_ring())

    write("stickers/star.svg", st_star())
    write("stickers/heart.svg", st_heart())
    write("stickers/flame.svg", st_flame())
    write("stickers/bolt.svg", st_bolt())
    write("stickers/flower.svg", st_flower())
    write("stickers/smiley.svg", st_smiley())
    write("stickers/seven.svg", st_seven())
    write("stickers/paw.svg", st_paw())
    write("stickers/rainbow.svg", st_rainbow())

    write("bg/workshop.svg", workshop())
    write("bg/workshop_side.svg", workshop(side=True))
    write("bg/menu.svg", menu_bg())
    write("bg/road.svg", road_bg())
    write("bg/loading.svg", loading_bg())

    write("ui/btn_shower.svg", badge("#7CC8FF", "#3D8BFF", tool_icon(shower_parts(), 0.58, 0, 0)))
    write("ui/btn_sponge.svg", badge("#FFE38A", "#FFB020", tool_icon(sponge_parts(), 0.58, 0, 2)))
    write("ui/btn_brush.svg", badge("#FFB8A0", "#FF7A3D", tool_icon(brush_parts(), 0.5, 4, 4)))
    write("ui/btn_dryer.svg", badge("#D9B3FF", "#9B5CFF", tool_icon(dryer_parts(), 0.56, 0, 0)))
    write("ui/btn_decorate.svg", badge("#FFC2E6", "#FF4F8B", decorate_icon()))
    write("ui/btn_next.svg", badge("#7CE08E", "#2E9A4A", arrow_icon(1)))
    write("ui/btn_photo.svg", badge("#FFE38A", "#FFB020", camera_icon()))
    write("ui/btn_home.svg", badge("#8CC0FF", "#2A66CC", house_icon()))
    write("ui/btn_settings.svg", badge("#C9CFDA", "#6E7A8E", gear_icon()))
    write("ui/btn_music_on.svg", badge("#D9B3FF", "#9B5CFF", note_icon()))
    write("ui/btn_music_off.svg", badge("#C9CFDA", "#6E7A8E", note_icon("#E4E8EE") + [
        path("M52 52 L148 148", stroke=INK, stroke_width=26, stroke_linecap="round"),
        path("M52 52 L148 148", stroke="#FF4F4F", stroke_width=14, stroke_linecap="round")]))
    write("ui/btn_play.svg", badge("#7CE08E", "#2E9A4A", [
        poly(rounded([(78, 52, 10), (152, 100, 10), (78, 148, 10)], 5), fill=WHITE,
             stroke=INK, stroke_width=8, stroke_linejoin="round")]))
    write("ui/btn_ok.svg", badge("#7CE08E", "#2E9A4A", check_icon()))
    write("ui/btn_no.svg", badge("#FF9A9A", "#E03A3A", cross_icon()))
    write("ui/btn_close.svg", badge("#FF9A9A", "#E03A3A", cross_icon(0.8)))
    write("ui/btn_left.svg", badge("#FFE38A", "#FFB020", arrow_icon(-1)))
    write("ui/btn_right.svg", badge("#FFE38A", "#FFB020", arrow_icon(1)))
    write("ui/lock.svg", lock_svg())
    write("ui/panel.svg", panel_svg())
    write("ui/panel_wide.svg", panel_wide_svg())
    write("fx/praise_star.svg", praise_star())
    write("ui/bar_bg.svg", bar_bg_svg())
    write("ui/bar_fill.svg", bar_fill_svg())
    write("ui/white.svg", white_svg())
    write("ui/fade.svg", fade_svg())

    print("wrote %d SVG files into %s" % (len(WRITTEN), OUT_DIR))


if __name__ == "__main__":
    main()
