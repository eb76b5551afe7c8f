#!/usr/bin/env python3
"""Generate every SVG art asset of the Car Wash game (the menus' buttons and popups come from
tools/make_menu_art.py, the road's tiles and the carousel from tools/make_road_art.py).

Standard library only. Deterministic: running it twice writes identical files.

    python3 tools/make_art.py            # writes into assets/art/
    python3 tools/make_art.py OUTDIR     # writes into OUTDIR instead

The drawing lives in tools/art/, one module per subject:

    art/draw.py       the palette, the SVG and geometry helpers, write()
    art/cars.py       the cars' layers and the tyres            -> cars/
    art/workshop.py   tools, sprites, hints, stickers, the room -> tools/, ui/, stickers/, bg/
    art/road.py       the road's background                     -> bg/road.svg
    art/menus.py      the menu's and loading screen's backgrounds -> bg/
    art/ui.py         buttons, icons, panels, bar, fills        -> ui/, fx/

Rules the output follows so that the game's rasteriser draws it correctly:
SVG 1.1, plain shapes and paths, presentation attributes only (no CSS, no
filters, no text, no external references, no clipPath/mask), gradients only
with percentage coordinates, and every file has width, height and viewBox.

Anything that must stay inside a car silhouette (mud, foam, dirt, shine) is
cut geometrically here (polygon clipping / inside tests), because the
rasteriser has no clipping support.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import draw  # noqa: E402
from art.draw import INK, WHITE, WRITTEN, document, path, poly, rounded, write  # noqa: E402
from art.cars import CARS, car_body, car_dirt, car_foam, car_mud, car_shine, tyre_clean, tyre_dirty, tyre_foam  # noqa: E402
from art.menus import loading_bg, menu_bg  # noqa: E402
from art.road import road_bg  # noqa: E402
from art.ui import (arrow_icon, badge, bar_bg_svg, bar_fill_svg, camera_icon, check_icon,  # noqa: E402
                    cross_icon, decorate_icon, fade_svg, gear_icon, house_icon, lock_svg, note_icon,
                    panel_svg, panel_wide_svg, praise_star, tool_icon, white_svg)
from art.workshop import (arrow_down, brush_parts, bubble_sprite, confetti_sprite, dryer_parts,  # noqa: E402
                          glow_ring, hand_pointer, shower_parts, sparkle_sprite, sponge_parts, st_bolt,
                          st_flame, st_flower, st_heart, st_paw, st_rainbow, st_seven, st_smiley,
                          st_star, star_sprite, water_drop, workshop)


def main():
    if len(sys.argv) > 1:
        draw.OUT_DIR = os.path.abspath(sys.argv[1])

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

    print("wrote %d SVG files into %s" % (len(WRITTEN), draw.OUT_DIR))


if __name__ == "__main__":
    main()
