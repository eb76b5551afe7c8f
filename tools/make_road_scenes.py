#!/usr/bin/env python3
"""Generate assets/scenes/CarSelection.json (the car carousel) and assets/scenes/Road.json (the
road drive). Standard library only; deterministic. Edit this script and run it again rather than
editing the JSON by hand.

    python3 tools/make_road_scenes.py          # writes both into assets/scenes/
    python3 tools/make_road_scenes.py OUTDIR   # writes them elsewhere

Both scenes carry the four cars of the workshop (ids 0 to 3, the order of every car list) in the
carousel-and-road arrangement: the car itself holds its CarData and its own sound; child 0 is
its button, children 1 and 2 its tyres (animator states "TireForward" and "TireBackward"),
child 3 its mud overlays (UI images on a world-space canvas, clear at first).

CarSelection. The cars stand on a world-space canvas ("Row", 100 canvas units per world unit)
2000 units apart, car 0 in the middle on the showroom's turntable and the others to its left,
so that each forward move brings the next car in. Tapping the middle car chooses it and drives
off; the play button chooses the middle car too, so the car shown is the car that drives. The
arrows, the play button and the tap hint sit on the "Arrows" layer that hides while the row
slides; the controls are pinned to the screen's edges (safe area) for every shape from 4:3 to
21:9.

Road. 80 world units of road (x -40..40) under a camera of size 5. The touch hub's background is
"Road/Sky", 80 x 10 units, so the camera travels from x -40 + half view to 40 - half view: on a
21:9 screen (half view 11.67) still 56.7 units to the right. Far and middle layers follow 70 %
and 35 % of the camera's motion (ParallaxLayer), the road tiles stand still. The cars ride under
the camera (its child "Cars"), so they travel with it across five mud patches; the tyres are
named "Tire" and carry circle colliders. The next button shows when the drive ends.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import settings_overlay  # noqa: E402
from scene_json import obj

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "scenes")

CARS = 4
PLACE = 2000          # carousel units between two cars
CAMERA = [0, 0, -10]
SORTING = [{"name": "Default", "order": 0}, {"name": "Drag", "order": 10}]

# Road layout (world units).
ROAD_HALF = 40
CAR_Y = -2.45          # the road car's centre (tyre centres 0.75 lower, on the lower lane)
CAR_SCALE = 0.625      # the 8 x 4 unit car art at 5 x 2.5
TYRE_OFFSET = [2.0, -1.2]  # car-local (scaled) centre of the rear/front tyre
TYRE_RADIUS = 0.7      # car-local, 0.44 world
MUD_X = [-24, -12, 0, 11, 22]
MUD_Y = -3.55
# Wheel turns per second on the road: the drive covers about 62 units in 17 s with tyres of
# 2.76 units around.
ROAD_TURN = 0.75



def sprite(path, order=0, **kw):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    c.update(kw)
    return c


def source(clip, play=False, loop=False, volume=1.0):
    return {"type": "AudioSource", "clip": "audio/%s.ogg" % clip, "playOnAwake": play, "loop": loop,
            "volume": volume}


def rect(size, anchor=None, **kw):
    c = {"type": "UiRect", "size": size}
    if anchor is not None:
        c.update({"anchorMin": anchor, "anchorMax": anchor, "safeArea": True})
    c.update(kw)
    return c


def image(art, size=None, **kw):
    c = {"type": "Image"}
    if art:
        c["sprite"] = "%s@%dx%d" % (art, size[0], size[1])
    c.update(kw)
    return c


def spin_clips(seconds):
    """The tyre states: forward turns clockwise (the car moving right), backward the other way."""
    return [{"type": "AnimatorStateClip", "state": "TireForward", "loop": True,
             "rotationTimes": [0, seconds], "rotationValues": [0, -360]},
            {"type": "AnimatorStateClip", "state": "TireBackward", "loop": True,
             "rotationTimes": [0, seconds], "rotationValues": [0, 360]}]


def pulse_clip(state="Wait", amount=1.12):
    return {"type": "AnimatorStateClip", "state": state, "loop": True,
            "scaleTimes": [0, 0.5, 1], "scaleValues": [[1, 1, 1], [amount, amount, 1], [1, 1, 1]]}


def button(name, art, size, anchor, pos, comps, active=True):
    return obj(name, [rect([size, size], anchor), image("art/ui/%s.svg" % art, [size, size], raycastTarget=True),
                      {"type": "Button"}, source("click")] + comps,
               active=active, position=[pos[0], pos[1], 0])


def common(scene_note):
    """Objects every play scene has: the event system, the fader, the settings overlay."""
    return [obj("EventSystem", [{"type": "EventSystem"}]),
            obj("Fader", [{"type": "ScreenFader", "FadingTexture": "art/ui/fade.svg@16x16", "FadingSpeed": 0.8}])]


# --------------------------------------------------------------------------------------------
# CarSelection
# --------------------------------------------------------------------------------------------
POSTER_X, POSTER_Y = 5.2, 1.76    # world centres of the wall's posters (2.8 x 2 units at 108 texels a unit)
CAROUSEL_BODY = [640, 320]
CAROUSEL_TYRE = 128
CAROUSEL_WHEEL = [160, -96]    # centre of the front tyre from the body's centre (canvas units)
CAROUSEL_ROW_Y = -1.6          # world y of the row: the tyres stand on the turntable


def carousel_car(i):
    x = -PLACE * i
    children = [
        # 0: the car's button: tapping the middle car chooses it and drives off.
        obj("Button", [rect(CAROUSEL_BODY), image(None, color=[1, 1, 1, 0], raycastTarget=True),
                       {"type": "Button", "normalColor": [1, 1, 1, 1], "pressedColor": [1, 1, 1, 1],
                        "disabledColor": [1, 1, 1, 1]},
                       source("click"), {"type": "CarouselButton", "action": "Choose"}]
            + settings_overlay.next_button_components("Road")),
    ]
    for k, dx in ((1, -CAROUSEL_WHEEL[0]), (2, CAROUSEL_WHEEL[0])):
        children.append(obj("Tyre %d" % k,
                            [rect([CAROUSEL_TYRE, CAROUSEL_TYRE]),
                             image("art/cars/tyre_clean.svg", [CAROUSEL_TYRE, CAROUSEL_TYRE]),
                             {"type": "Animator", "defaultState": "", "enabled": False}] + spin_clips(0.8),
                            position=[dx, CAROUSEL_WHEEL[1], 0]))
    children.append(obj("Mud", [rect(CAROUSEL_BODY)]))
    return obj("Car %d" % i,
               [rect(CAROUSEL_BODY), image("art/cars/car%d_body.svg" % i, CAROUSEL_BODY),
                {"type": "CarData", "carID": i, "mud": []}, source("horn_%d" % i)],
               children, position=[x, 0, 0])


def car_selection():
    cars = [carousel_car(i) for i in range(CARS)]
    arrows = obj("Arrows", [rect([0, 0], anchorMin=[0, 0], anchorMax=[1, 1], safeArea=True)], [
        button("btnLeft", "btn_left", 150, [0, 0.5], [110, -20], [{"type": "CarouselButton", "action": "Backward"}]),
        button("btnRight", "btn_right", 150, [1, 0.5], [-110, -20], [{"type": "CarouselButton", "action": "Forward"}]),
        button("btnPlay", "btn_play", 150, [1, 0], [-110, 100],
               [{"type": "CarouselButton", "action": "Play"}, {"type": "Animator", "defaultState": "Wait"},
                pulse_clip()] + settings_overlay.next_button_components("Road")),
        # A bouncing arrow over the middle car: tap it.
        obj("Tap Hint", [rect([110, 110]), image("art/ui/arrow_down.svg", [110, 110]),
                         {"type": "Animator", "defaultState": "Bounce"},
                         {"type": "AnimatorStateClip", "state": "Bounce", "loop": True,
                          "positionTimes": [0, 0.45, 0.9],
                          "positionValues": [[0, 150, 0], [0, 185, 0], [0, 150, 0]]}],
            position=[0, 150, 0]),
    ])
    return {
        "//": ("The car carousel. Generated by tools/make_road_scenes.py. Four cars 2000 canvas units "
               "apart on a world-space canvas, car 0 in the middle; the arrows slide the row, tapping the "
               "middle car (or the play button) chooses it and goes to \"Road\" through the loading screen."),
        "sortingLayers": SORTING,
        "objects": [
            obj("Main Camera",
                [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [1, 0.86, 0.6, 1]},
                 {"type": "LevelSelection", "cars": ["Row/Car %d" % i for i in range(CARS)],
                  "buttonsCanvas": "UI/Arrows", "btnRight": "UI/Arrows/btnRight", "btnLeft": "UI/Arrows/btnLeft"}],
                tag="MainCamera", position=CAMERA),
            # The showroom is 2560 x 1080 texels at 108 per unit: 23.7 x 10, wider than a 21:9 view.
            obj("Background", [sprite("#showroom", -100)]),
            # The posters hang where the narrowest view (4:3, 6.67 units each side) shows them
            # whole: never cut at a screen's edge from 4:3 to 21:9, and out of a portrait view.
            obj("Poster Left", [sprite("#poster_red", -99)], position=[-POSTER_X, POSTER_Y, 0]),
            obj("Poster Right", [sprite("#poster_blue", -99)], position=[POSTER_X, POSTER_Y, 0]),
            obj("Row", [{"type": "UiCanvas", "renderMode": "WorldSpace", "sortingOrder": 5}],
                cars, position=[0, CAROUSEL_ROW_Y, 0], scale=[0.01, 0.01, 1]),
            obj("Chime", [source("slide")]),
            obj("UI", [{"type": "UiCanvas", "referenceResolution": [1280, 720], "screenMatchMode": "Expand",
                        "turnReferenceInPortrait": True}],
                [arrows]),
        ] + common("CarSelection") + settings_overlay.objects(),
        "sprites": {"showroom": {"texture": "art/bg/showroom.svg@2560x1080", "pixelsPerUnit": 108},
                    "poster_red": {"texture": "art/bg/poster_red.svg@300x220", "pixelsPerUnit": 108},
                    "poster_blue": {"texture": "art/bg/poster_blue.svg@300x220", "pixelsPerUnit": 108}},
    }


# --------------------------------------------------------------------------------------------
# Road
# --------------------------------------------------------------------------------------------
def road_car(i):
    children = [
        # 0: the car's button. Nothing uses it on the road; it stays an empty place so that a drag
        # that starts on the car still pans the road (a button there would take the press).
        obj("Button"),
    ]
    for k, sx in ((1, -1), (2, 1)):
        children.append(obj("Tire",
                            [sprite("art/cars/tyre_clean.svg@160x160", 1),
                             {"type": "CircleCollider2D", "radius": TYRE_RADIUS},
                             {"type": "Animator", "defaultState": "TireForward"}] + spin_clips(ROAD_TURN),
                            position=[sx * TYRE_OFFSET[0], TYRE_OFFSET[1], 0], id="Tire %d" % k))
    # 3: the mud overlays over the body, clear until the patches splash them.
    children.append(obj("Mud", [{"type": "UiCanvas", "renderMode": "WorldSpace", "sortingOrder": 3}], [
        obj("Mud", [rect([800, 400]), image("art/cars/car%d_mud.svg" % i, [800, 400], color=[1, 1, 1, 0])]),
        obj("Dust", [rect([800, 400]), image("art/cars/car%d_dirt.svg" % i, [800, 400], color=[1, 1, 1, 0])]),
    ], scale=[0.01, 0.01, 1]))
    return obj("Car %d" % i,
               [sprite("art/cars/car%d_body.svg@800x400" % i, 0),
                {"type": "CarData", "carID": i, "mud": ["Main Camera/Cars/Car %d/Mud/Mud" % i,
                                                        "Main Camera/Cars/Car %d/Mud/Dust" % i]},
                source("horn_%d" % i)],
               children, active=False, position=[0, 0, 0], scale=[CAR_SCALE, CAR_SCALE, 1])


def mud_patch(k, x):
    splash = {"type": "ParticleSystem", "sprite": "art/road/mud_blob.svg@32x32", "playOnAwake": False,
              "looping": True, "rateOverTime": 38, "startLifetime": 0.55, "startSpeed": 4.2, "spreadAngle": 70,
              "startSize": 0.22, "endSize": 0.12, "gravity": 9, "startColor": [0.55, 0.35, 0.17, 1],
              "endColor": [0.42, 0.26, 0.12, 0.6], "sortingOrder": 6}
    return obj("mud", [sprite("art/road/mud_patch.svg@360x120", -50),
                       {"type": "BoxCollider2D", "size": [3.0, 0.8], "isTrigger": True},
                       source("mud_splat"), {"type": "RoadMud"}],
               [obj("Splash", [splash], position=[0, 0.25, 0])], id="mud %d" % (k + 1), position=[x, MUD_Y, 0])


def road():
    cam_ref = "Main Camera"
    layers = [
        obj("Sky", [sprite("#roadSky", -100)]),
        obj("Far", [sprite("#roadFar", -90), {"type": "ParallaxLayer", "camera": cam_ref, "factor": 0.7}]),
        obj("Mid", [sprite("#roadMid", -80), {"type": "ParallaxLayer", "camera": cam_ref, "factor": 0.35}],
            position=[0, 1.4, 0]),
        obj("Home", [sprite("art/bg/road_home.svg@600x460", -70)], position=[-35.5, 1.1, 0]),
        obj("Car Wash", [sprite("art/bg/road_wash.svg@700x560", -70)], position=[35.5, 1.6, 0]),
    ]
    for t, x in enumerate(range(-30, 31, 20)):
        layers.append(obj("Tile %d" % t, [sprite("#roadTile%s" % "ab"[t % 2], -60)], position=[x, -3, 0]))
    patches = [mud_patch(k, x) for k, x in enumerate(MUD_X)]
    next_button = obj("btnNext", [rect([150, 150], [1, 0]), image("art/ui/btn_next.svg", [150, 150], raycastTarget=True),
                                  {"type": "Button"}, source("click"),
                                  {"type": "Animator", "defaultState": "Wait"}, pulse_clip()]
                      + settings_overlay.next_button_components("Workshop"),
                      active=False, position=[-110, 100, 0])
    return {
        "//": ("The road drive. Generated by tools/make_road_scenes.py. The chosen car rides under the camera, "
               "which pans over the 80-unit road in 17 s; five mud patches splash it; the next button goes to "
               "\"Workshop\" through the loading screen, and after the drive a drag pans the road."),
        "sortingLayers": SORTING,
        "sprites": {
            "roadSky": {"texture": "art/bg/road_sky.svg@800x100", "pixelsPerUnit": 10},
            "roadFar": {"texture": "art/bg/road_far.svg@2400x500", "pixelsPerUnit": 50},
            "roadMid": {"texture": "art/bg/road_mid.svg@3600x250", "pixelsPerUnit": 50},
            "roadTilea": {"texture": "art/bg/road_tile_a.svg@1600x320", "pixelsPerUnit": 80},
            "roadTileb": {"texture": "art/bg/road_tile_b.svg@1600x320", "pixelsPerUnit": 80},
        },
        "objects": [
            obj("Main Camera",
                [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.75, 0.92, 1, 1]},
                 {"type": "CameraController"},
                 {"type": "RoadScene", "cars": ["Main Camera/Cars/Car %d" % i for i in range(CARS)],
                  "next": "UI/btnNext", "camera": "Main Camera"},
                 # A tap on the car honks and hops it, a tap on a mud patch splashes it.
                 {"type": "RoadTaps"}],
                [obj("Cars", children=[road_car(i) for i in range(CARS)], position=[0, CAR_Y, 10])],
                tag="MainCamera", position=CAMERA),
            obj("Touch Hub", [{"type": "MainScript", "bgTransform": "Road/Sky", "prevSceneName": "CarSelection"}]),
            obj("Touch Point", [{"type": "ItemMover", "bgSize": 2 * ROAD_HALF}]),
            obj("Road", children=layers),
            obj("Mud Patches", children=patches),
            obj("Car Sound", [source("drive_loop", play=True, loop=True)]),
            obj("UI", [{"type": "UiCanvas", "referenceResolution": [1280, 720], "screenMatchMode": "Expand",
                        "turnReferenceInPortrait": True}],
                [next_button]),
        ] + common("Road") + settings_overlay.objects(),
    }


def main():
    out = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else OUT_DIR
    os.makedirs(out, exist_ok=True)
    for name, data in (("CarSelection", car_selection()), ("Road", road())):
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
