"""The drawing helpers that every picture of the game shares.

    palette          INK, WHITE, GLASS, CHROME, RUBBER, MUD ... (the colours of every picture)
    SVG elements     n, attrs, el, circle, ellipse, rect, path, line, poly_d, poly, smooth_d,
                     group, Defs (gradients), document, outlined
    output           OUT_DIR (set by the generator's command line), write, WRITTEN
    geometry         circle_pts, rect_pts, rounded, arch_pts, area, clip, hull, inside_poly,
                     edge_dist, fits, blob_pts, chaikin, soft_hull, splat_pts, star_pts,
                     sparkle_d, capsule_pts
    shared pieces    bubble, cloud, small_car_icon, sky_and_hills (the outdoor backgrounds)

The rules every picture follows are in tools/make_art.py.
"""

import math
import os


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, "assets", "art")  # where write() puts the pictures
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
# pieces that several pictures share
# ----------------------------------------------------------------------------
def bubble(cx, cy, r, ring="#BFDFFF", fill=WHITE, fill_op="0.95"):
    return "\n".join([
        circle(cx, cy, r, fill=fill, fill_opacity=fill_op, stroke=ring,
               stroke_width=max(2, r * 0.12)),
        ellipse(cx - r * 0.35, cy - r * 0.38, r * 0.28, r * 0.18, fill=WHITE,
                transform="rotate(-35 %s %s)" % (n(cx - r * 0.35), n(cy - r * 0.38))),
    ])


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
