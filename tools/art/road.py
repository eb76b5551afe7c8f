"""The road's background (1920x1080). The road's tiles, props and the carousel are drawn by
tools/make_road_art.py.

    road_bg          sky, hills and the road
"""

from art.draw import *  # noqa: F401,F403  (the palette and the helpers)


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
