#!/usr/bin/env python3
"""Generate assets/scenes/Workshop.json, the workshop scene, for the four cars.

Standard library only; deterministic. The JSON file is what the game loads: edit this script
and run it again rather than editing the JSON by hand.

    python3 tools/make_workshop_scene.py          # writes assets/scenes/Workshop.json
    python3 tools/make_workshop_scene.py OUT.json # writes elsewhere

Layout (world units, camera orthographic size 5 on a 16:9 screen: x -8.9..8.9, y -5..5):
the car stands left of centre, the tools rest on the right at x 4.5 (the brush at 2.74) and
leave to x 15; the activity buttons make a column on the left, the sticker tray opens along
the bottom under the car (once the car is clean), the next button sits bottom right. How that
holds on other screen shapes is in apply_screen_layout() below.

Thresholds. The alpha percentage of a canvas is 100 x (transparent - other) / all pixels over
the whole texture, so a layer whose art covers a share c of its texture reads
100 x (1 - 2c) when fully shown and +100 when fully clear. An activity ends when about four
fifths (80 %) of the layer's own surface has been worked:
  fill   (restore 80 % of the art):  value       = 100 x (1 - 1.6 c)
  remove (erase 80 % of the art):    removeValue = 100 x (1 - 0.4 c)
The coverages c below were measured on the textures as the game rasterises them (SDL_image,
at the sizes used here); tests/game/workshop/SceneThresholdTest.cpp measures them again and
checks every watcher of the scene against these formulas.
"""

import os

import settings_overlay
from scene_json import obj, write_scene

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "scenes", "Workshop.json")

# Measured share of pixels with alpha > 0 (see the docstring).
COVERAGE = {
    "foam": [0.3768, 0.3247, 0.3326, 0.4605],    # cars/carN_foam.svg at 400x200
    "shine": [0.1716, 0.1463, 0.1332, 0.2028],   # cars/carN_shine.svg at 400x200
    "tyre": 0.6099,                              # cars/tyre_dirty.svg at 160x160
}
SHARE = 0.8  # of the layer's surface worked when an activity ends

CANVAS_SIZE = "@400x200"
TYRE_SIZE = "@160x160"

# Canvas layers (one per canvas, so that each canvas's pointer ray meets only its own mesh).
LAYER_BODY = 8
LAYER_TYRE1 = 9
LAYER_TYRE2 = 10
LAYER_SHINE = 11

CAR_POS = [-1.5, -1.3, 0]
TYRE_HINT_OFFSET = [0.1, -1.3, 0]  # world units from the worked tyre's centre: the hand under it
CAR_SCALE = 0.85
TOOL_START = [15, 1.03, 0]
STICKERS = ["star", "heart", "flame", "bolt", "flower", "smiley", "seven", "paw", "rainbow"]


def fill_value(c):
    return round(100 * (1 - 2 * SHARE * c), 2)


def remove_value(c):
    return round(100 * (1 - 2 * (1 - SHARE) * c), 2)



def sprite(path, order=0, color=None, layer=None):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    if color is not None:
        c["color"] = color
    if layer is not None:
        c["sortingLayerName"] = layer
    return c


def source(clip, loop=False, volume=1.0):
    return {"type": "AudioSource", "clip": "audio/%s.ogg" % clip, "playOnAwake": False, "loop": loop,
            "volume": volume}


FX_LAYER = {"sortingLayerName": "Drag", "sortingOrder": 30}


def particles(**fields):
    c = {"type": "ParticleSystem", "playOnAwake": False}
    c.update(fields)
    return c


# The tyre brush cleans a disc over half the tyre wide (48 of the canvas's 160 pixels as its
# radius): scrubbing in circles as small as a finger makes clears the tyre as back and forth
# does. With the body's brush (22) circles left the tyre's rim dirty for ever, however long.
TYRE_BRUSH = 48


def canvas(name, mesh, material, layer, order, follow, watcher, paint, active=True, alpha_zero=False, brush=22):
    comps = [
        {"type": "MeshFilter", "mesh": mesh},
        {"type": "MeshRenderer", "material": material, "sortingOrder": order},
        {"type": "MeshCollider"},
        {"type": "VelmorMasking", "isInitialAlphaZero": alpha_zero, "paintLayerMask": 1 << layer,
         "isFollowObject": True, "objectToFollow": follow, "paintColor": paint, "brushSize": brush,
         "connectBrushStokes": True},
        dict({"type": "terynaam"}, **watcher),
    ]
    return obj(name, comps, active=active, layer=layer)


def car(i):
    foam_c = COVERAGE["foam"][i]
    shine_c = COVERAGE["shine"][i]
    tyre_c = COVERAGE["tyre"]
    art = "art/cars/car%d_" % i
    clear = [1, 1, 1, 0]
    children = [
        # 0: the body's paint canvas, the foam: filled by the shower, then erased by the sponge.
        dict(canvas("Foam", "#carQuad", "#foam%d" % i, LAYER_BODY, 3, "Tools/shower/Spray",
                    {"fill": True, "remove": False, "value": fill_value(foam_c),
                     "removeValue": remove_value(foam_c)},
                    [255, 255, 255, 255], alpha_zero=True),
             **{"//": "foam covers %.2f %% of its texture: fill ends at %.2f, remove at %.2f"
                      % (100 * foam_c, fill_value(foam_c), remove_value(foam_c))}),
        # 1: mud with dust over it; both fade out when the shower's activity ends.
        obj("mud", [sprite(art + "mud.svg@800x400", 1)], [obj("Dust", [sprite(art + "dirt.svg@800x400", 2)])]),
        # 2: the first tyre's dirt as a sprite; its canvas (child 0) takes over for the brush.
        obj("Tyre Dirt 1", [sprite("art/cars/tyre_dirty.svg@160x160", 6)],
            [dict(canvas("Dirt Canvas 1", "#tyreQuad", "#tyre1_%d" % i, LAYER_TYRE1, 7, "Tools/brush/Head",
                         {"fill": False, "remove": True, "value": 0, "removeValue": remove_value(tyre_c)},
                         [0, 0, 0, 0], active=False, brush=TYRE_BRUSH),
                  **{"//": "tyre dirt covers %.2f %%: remove ends at %.2f" % (100 * tyre_c, remove_value(tyre_c))})],
            position=[-2.0, -1.2, 0]),
        # 3: the second tyre, likewise.
        obj("Tyre Dirt 2", [sprite("art/cars/tyre_dirty.svg@160x160", 6)],
            [canvas("Dirt Canvas 2", "#tyreQuad", "#tyre2_%d" % i, LAYER_TYRE2, 7, "Tools/brush/Head",
                    {"fill": False, "remove": True, "value": 0, "removeValue": remove_value(tyre_c)},
                    [0, 0, 0, 0], active=False, brush=TYRE_BRUSH)],
            position=[2.0, -1.2, 0]),
        # 4: the sticker, hidden until one is chosen.
        obj("Sticker", [{"type": "SpriteRenderer", "sprite": None, "color": clear, "sortingOrder": 8}],
            position=[0.15, 0.05, 0], scale=[0.55, 0.55, 1]),
        # 5: the brush's indicator: a hand under the tyre to brush, pointing up at it.
        obj("Brush Hint", children=[obj("Hand", [sprite("art/ui/hand_pointer.svg@120x120", 9, clear),
                                                 {"type": "ActiveTyreHint", "offset": TYRE_HINT_OFFSET,
                                                  "tyres": ["Cars/Car %d/Tyre 1" % i, "Cars/Car %d/Tyre 2" % i],
                                                  "sound": "Sounds/Locked"}],
                                       position=[-2.0, -2.6, 0])]),
        # 6: the polisher's indicator: an arrow over the roof.
        obj("Dryer Hint", children=[obj("Arrow", [sprite("art/ui/arrow_down.svg@90x90", 9, clear)],
                                       position=[0, 2.3, 0])]),
        # 7, 8: the clean tyres; the first one is worked first.
        obj("Tyre 1", [sprite("art/cars/tyre_clean.svg@160x160", 5), {"type": "Tyre", "check": True}],
            position=[-2.0, -1.2, 0]),
        obj("Tyre 2", [sprite("art/cars/tyre_clean.svg@160x160", 5), {"type": "Tyre", "check": False}],
            position=[2.0, -1.2, 0]),
        # 9: the polish for the dryer: a shine layer filled in, over the clean body.
        dict(canvas("Shine", "#carQuad", "#shine%d" % i, LAYER_SHINE, 4, "Tools/dryer/Nozzle",
                    {"fill": True, "remove": False, "value": fill_value(shine_c), "removeValue": 100},
                    [255, 255, 255, 255], alpha_zero=True),
             **{"//": "shine covers %.2f %%: fill ends at %.2f" % (100 * shine_c, fill_value(shine_c))}),
    ]
    return obj("Car %d" % i, [sprite(art + "body.svg@800x400", 0)], children, active=False,
               position=CAR_POS, scale=[CAR_SCALE, CAR_SCALE, 1])


def tool(name, art, children, sound, extra):
    """A tool resting off screen; `children` are its follow points and effects, in index order."""
    children = list(children) + [obj("Sound", [source(sound, loop=True, volume=0.6)])]
    record = {"type": "ItemsDrag", "showIndicator": True, "isTranslate": True, "popUpSound": True,
              "popUp": "Tools/%s/Sound" % name}
    record.update(extra)
    comps = [sprite("art/tools/%s.svg@192x192" % art, 20),
             {"type": "BoxCollider2D", "size": [1.6, 1.6]},
             record,
             {"type": "ScaleUpDownIndication", "enabled": False}]
    return obj(name, comps, children, active=False, position=TOOL_START)


def tools():
    # Particles emit around their object's up direction: the rotations aim them.
    water = particles(sprite="art/tools/water_drop.svg@32x32", looping=True, rateOverTime=45, startLifetime=0.45,
                      startSpeed=4.5, spreadAngle=24, startSize=0.16, endSize=0.1, gravity=4,
                      startColor=[0.75, 0.9, 1, 1], endColor=[0.6, 0.85, 1, 0], **FX_LAYER)
    bubbles = particles(sprite="art/tools/bubble.svg@32x32", looping=True, rateOverTime=14, startLifetime=0.9,
                        startSpeed=0.8, spreadAngle=360, startSize=0.2, endSize=0.4,
                        startColor=[1, 1, 1, 0.9], endColor=[1, 1, 1, 0], **FX_LAYER)
    air = particles(sprite="art/tools/sparkle.svg@32x32", looping=True, rateOverTime=25, startLifetime=0.4,
                    startSpeed=4, spreadAngle=18, startSize=0.15, endSize=0.3,
                    startColor=[1, 1, 1, 0.9], endColor=[1, 1, 1, 0], **FX_LAYER)
    return obj("Tools", children=[
        tool("shower", "shower",
             [obj("Spray", position=[-0.6, -0.45, 0]),
              obj("Water", [water], position=[-0.55, -0.4, 0], rotation=135)], "water_loop",
             {"ind": "Hints/Body Arrow", "particlesOn": True, "particles": "Tools/shower/Water"}),
        tool("sponge", "sponge",
             [obj("Bubbles", [bubbles], position=[0, -0.15, 0]),
              obj("Point", position=[0, -0.15, 0])], "scrub_loop",
             {"ind": "Hints/Body Arrow", "particlesCollision": True,
              "particlesOnColide": "Tools/sponge/Bubbles"}),
        tool("brush", "brush", [obj("Head", position=[-0.18, 0.18, 0])], "brush_loop", {}),
        tool("dryer", "dryer",
             [obj("Nozzle", position=[-0.72, 0.13, 0]),
              obj("Air", [air], position=[-0.75, 0.13, 0], rotation=90)], "dryer_loop",
             {"particlesOn": True, "particles": "Tools/dryer/Air"}),
    ])


CONFETTI_COLOURS = [[1, 0.36, 0.36, 1], [1, 0.83, 0.23, 1], [0.3, 0.76, 0.42, 1], [0.24, 0.55, 1, 1],
                    [0.77, 0.55, 1, 1], [1, 0.55, 0.8, 1]]  # red, yellow, green, blue, violet, pink


def big_star():
    return obj("Big Star", [sprite("art/fx/praise_star.svg@360x360", 55, [1, 1, 1, 0], "Drag"),
                            {"type": "PraisePop", "size": 1, "hold": 0.9}],
               position=[0, 0.3, 0], scale=[0, 0, 1])


def praise_effect(name, art, colors, palette=None):
    """An appreciation template: a burst that fills much of the screen, with the big star
    character on a child that pops up when a copy of the template plays."""
    return obj(name, [particles(sprite="art/tools/%s.svg@48x48" % art, looping=False, duration=1.6,
                                rateOverTime=0, burstCount=90, startLifetime=1.7, startSpeed=8.5,
                                spreadAngle=360, startSize=0.6, endSize=0.3, gravity=4,
                                startColor=colors[0], endColor=colors[1], sortingLayerName="Drag",
                                sortingOrder=60, playOnAwake=False, **({"palette": palette} if palette else {}))],
               [big_star()])


def calm_praise_effect():
    """The appreciation when motion is reduced: one still glow behind the star, fading out, in
    place of the confetti (art: tools/make_access_art.py)."""
    return obj("Glow", [particles(sprite="art/fx/calm_glow.svg@256x256", looping=False, duration=1.6,
                                  rateOverTime=0, burstCount=1, maxParticles=1, startLifetime=1.7, startSpeed=0,
                                  spreadAngle=0, startSize=7, endSize=7.5, gravity=0,
                                  startColor=[1, 0.92, 0.6, 0.9], endColor=[1, 0.92, 0.6, 0],
                                  sortingLayerName="Drag", sortingOrder=54, playOnAwake=False)],
               [big_star()])


def pulse_clip():
    return {"type": "AnimatorStateClip", "state": "Wait", "loop": True,
            "scaleTimes": [0, 0.5, 1], "scaleValues": [[1, 1, 1], [1.12, 1.12, 1], [1, 1, 1]]}


def button(name, art, pos, size, comps, active=True):
    base = [{"type": "UiRect", "size": [size, size]},
            {"type": "Image", "sprite": "art/ui/%s.svg@%dx%d" % (art, size, size), "raycastTarget": True},
            {"type": "Button"}]
    return obj(name, base + comps, active=active, position=pos)


def ui():
    arts = ["btn_shower", "btn_sponge", "btn_brush", "btn_dryer"]
    activity = []
    for i, a in enumerate(arts):
        activity.append(button("Button %d" % i, a, [-560, 250 - 125 * i, 0], 110,
                               [{"type": "Animator", "defaultState": "Wait", "enabled": False}, pulse_clip(),
                                {"type": "WorkshopButton", "action": "Activity"}]))
    panels = sticker_panels()
    return obj("UI", [{"type": "UiCanvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
               activity + [
                   button("btnWork", "btn_decorate", [-560, -250, 0], 110,
                          [{"type": "WorkshopButton", "action": "Decorate"}]),
                   button("btnNext", "btn_next", [560, -270, 0], 120,
                          [source("click")] + settings_overlay.next_button_components("CarSelection", show_ad=True),
                          active=False),
                   obj("Decorations", children=panels),
               ])


# ----------------------------------------------------------------------------
# The sticker tray, the locked buttons' feedback and when decorating opens
# ----------------------------------------------------------------------------
ACTIVITIES_BEFORE_DECORATION = 5   # shower, sponge, two tyres, polish: the car is clean
STICKER_SIZE = 96
STICKER_STEP = 104
TRAY = [880, 130]                  # canvas units, pinned to the bottom centre under the car
TRAY_POSITION = [-30, 10, 0]       # its bottom edge's offset from the screen's bottom centre


def sticker_panels():
    """One tray per car: a row of eight stickers under the car, where it covers no tool, the
    sign or the next button, with a close control on its top-right corner."""
    panels = []
    for c in range(4):
        stickers = []
        first = -STICKER_STEP * 3.5
        for k, name in enumerate(STICKERS[:8]):
            b = button("Sticker %s" % name, None, [first + STICKER_STEP * k, 0, 0], STICKER_SIZE,
                       [{"type": "StickerButton", "sticker": "art/stickers/%s.svg@256x256" % name}])
            b["components"][1]["sprite"] = "art/stickers/%s.svg@%dx%d" % (name, STICKER_SIZE, STICKER_SIZE)
            stickers.append(b)
        close = button("Close", "btn_close", [-10, -10, 0], 90,
                       [{"type": "WorkshopButton", "action": "CloseDecoration"}])
        close["components"][0].update({"anchorMin": [1, 1], "anchorMax": [1, 1]})
        panels.append(obj("Panel %d" % c,
                          [{"type": "UiRect", "size": TRAY, "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                            "pivot": [0.5, 0]},
                           {"type": "Image", "sprite": "art/ui/panel_wide.svg@%dx%d" % tuple(TRAY),
                            "raycastTarget": True},
                           # Two rows of four where the screen is too narrow for the row of eight.
                           {"type": "StickerTray", "step": [STICKER_STEP, STICKER_STEP],
                            "items": ["UI/Decorations/Panel %d/%s" % (c, b["name"]) for b in stickers]}],
                          stickers + [close], position=list(TRAY_POSITION), scale=[0, 0, 1]))
    return panels


def workshop_feedback(root):
    """Locked activity buttons wobble with a soft sound; btnWork waits for the clean car and
    then pulses."""
    ui_root = next(o for o in root["objects"] if o["name"] == "UI")
    for o in ui_root["children"]:
        if o["name"] == "Decorations":  # spans the screen, so that the trays can pin to its bottom
            comps = o.setdefault("components", [])
            if not any(c["type"] == "UiRect" for c in comps):
                comps.insert(0, {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
                                 "safeArea": True})
            for panel in o.get("children", []):  # under the car, whatever a layout pass said before
                rect = next(c for c in panel["components"] if c["type"] == "UiRect")
                rect.update({"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0]})
                panel["position"] = list(TRAY_POSITION)
        if o["name"].startswith("Button "):
            o["components"].append({"type": "LockedWobble", "sound": "Sounds/Locked"})
        if o["name"] == "btnWork":
            o["components"] += [{"type": "Animator", "defaultState": "Wait", "enabled": False}, pulse_clip()]
    camera = next(o for o in root["objects"] if o["name"] == "Main Camera")
    for comp in camera["components"]:
        if comp["type"] == "WorkShop":
            comp["activitiesBeforeDecoration"] = ACTIVITIES_BEFORE_DECORATION
    return root


def scene():
    materials = {}
    for i in range(4):
        materials["foam%d" % i] = {"textures": {"_MainTex": "art/cars/car%d_foam.svg%s" % (i, CANVAS_SIZE)}}
        materials["shine%d" % i] = {"textures": {"_MainTex": "art/cars/car%d_shine.svg%s" % (i, CANVAS_SIZE)}}
        for t in (1, 2):
            materials["tyre%d_%d" % (t, i)] = {"textures": {"_MainTex": "art/cars/tyre_dirty.svg%s" % TYRE_SIZE}}
    cars = [car(i) for i in range(4)]
    return {
        "//": ("The workshop: the chosen car is cleaned from the shower to its sticker. Generated by "
               "tools/make_workshop_scene.py, which explains the thresholds. Each activity ends when "
               "about 80 % of its layer has been worked: fill value = 100(1 - 1.6c), remove value = "
               "100(1 - 0.4c), c the measured coverage of the layer's texture. Canvas layers: body foam 8, "
               "first tyre 9, second tyre 10, shine 11."),
        "sortingLayers": [{"name": "Default", "order": 0}, {"name": "Drag", "order": 10}],
        "meshes": {"carQuad": {"quad": [8, 4]}, "tyreQuad": {"quad": [1.6, 1.6]}},
        "materials": materials,
        "objects": [
            obj("Main Camera",
                [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.55, 0.8, 0.95, 1]},
                 {"type": "AudioSource", "playOnAwake": False, "volume": 0.85},
                 {"type": "WorkShop",
                  "cars": ["Cars/Car %d" % i for i in range(4)],
                  "items": ["Tools/shower", "Tools/sponge", "Tools/brush", "Tools/dryer"],
                  "btnWork": "UI/btnWork",
                  "buttons": ["UI/Button %d" % i for i in range(4)],
                  "decorations": ["UI/Decorations/Panel %d" % i for i in range(4)],
                  "btnNext": "UI/btnNext"}],
                tag="MainCamera", position=[0, 0, -10]),
            obj("EventSystem", [{"type": "EventSystem"}]),
            obj("GeneralFunctions",
                [{"type": "GeneralFunctions",
                  "taskSounds": ["Sounds/Jingle A", "Sounds/Jingle B"],
                  "soundsAppreciation": ["audio/praise_%d.ogg" % k for k in range(5)],
                  "particlesAppreciation": ["Effects/Stars", "Effects/Confetti"],
                  "calmAppreciation": "Effects/Glow"}]),
            obj("Fader", [{"type": "ScreenFader", "FadingTexture": "art/ui/fade.svg@16x16", "FadingSpeed": 0.8}]),
            obj("Background", [sprite("art/bg/workshop.svg@640x360", -100)], scale=[2.7778, 2.7778, 1]),
            obj("Cars", children=cars),
            obj("Hints", children=[obj("Body Arrow", [sprite("art/ui/arrow_down.svg@90x90", 9, [1, 1, 1, 0])],
                                       position=[-1.4, 1.45, 0])]),
            tools(),
            obj("Button Click", [source("click")]),
            obj("Drag", [source("pickup")]),
            obj("Sounds", children=[obj("Jingle A", [source("jingle_a", volume=0.8)]),
                                    obj("Jingle B", [source("jingle_b", volume=0.8)]),
                                    obj("Locked", [source("locked", volume=0.7)])]),
            # With the grown-ups' hint setting: padlocks on the buttons not lit yet, a ring round
            # the lit one.
            obj("Shape Hints", [{"type": "ShapeHints", "buttons": ["UI/Button %d" % i for i in range(4)],
                                 "lockSprite": "art/ui/lock.svg@64x64", "ringSprite": "art/ui/glow_ring.svg@160x160",
                                 "lockSize": 48, "ringSize": 150}]),
            obj("Effects", children=[
                praise_effect("Stars", "star", [[1, 0.9, 0.3, 1], [1, 0.6, 0.2, 0]]),
                praise_effect("Confetti", "confetti", [[1, 1, 1, 1], [1, 1, 1, 0]], CONFETTI_COLOURS),
                calm_praise_effect()]),
            ui(),
        ] + settings_overlay.objects(),
    }


# --- Screen layout -------------------------------------------------------------------------------
# Where the controls sit on screens of every shape (4:3 to 21:9, square and portrait windows).
# The UI canvas expands: it is never smaller than its 1280x720 reference, so the 16:9 layout
# fits everywhere and the extra room goes between the edges the controls are pinned to. Every
# control is pinned, inside the screen's safe area, to the corner it belongs to, at the distance
# it has on a 16:9 screen. The world camera keeps the car and the resting tools in view on narrow
# screens by showing more above and below, and the background is continued on all sides so that
# the wider or taller view never shows its edges.

# name: (anchor, offset of the centre from the anchor in canvas units)
CONTROL_ANCHORS = {"Button %d" % i: ([0, 1], [80, -80 - 120 * i]) for i in range(4)}
CONTROL_ANCHORS.update({
    "btnWork": ([0, 0], [80, 90]),
    "btnNext": ([1, 0], [-80, 90]),
})
PANEL_ANCHOR = ([1, 1], [-390, -140])  # the sticker panels, top right, left of the settings menu
# Half the world width kept in view: the car's left side clear of the button column, the
# resting tools on the right.
VIEW_HALF_WIDTH = 6.3
BACKGROUND_TEXELS = [640, 360]
SIDE_ART = "art/bg/workshop_side.svg"  # drawn by tools/art/workshop.py, the size of the background


def find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
    raise KeyError(name)


def component(o, kind):
    for c in o.get("components", []):
        if c["type"] == kind:
            return c
    raise KeyError("%s on %s" % (kind, o["name"]))


def pin(o, anchor, offset):
    rect = component(o, "UiRect")
    rect.update({"anchorMin": anchor, "anchorMax": anchor, "safeArea": True})
    o["position"] = [offset[0], offset[1], 0]


def background_surround(background, side_art=None):
    """What stands around the background on wide and tall screens, all behind it: on its left
    and right either `side_art` (a continuation drawn for the background's right edge, mirrored
    on the left) or, without one, mirrored copies of the background itself; above and below it
    the background's top and bottom rows of texels, stretched."""
    art = component(background, "SpriteRenderer")["sprite"]
    order = component(background, "SpriteRenderer")["sortingOrder"] - 1
    w, h = BACKGROUND_TEXELS[0] / 100.0, BACKGROUND_TEXELS[1] / 100.0
    strip = {"type": "SpriteRenderer", "sortingOrder": order - 1}
    side = side_art + "@%dx%d" % tuple(BACKGROUND_TEXELS) if side_art else art
    right = {"scale": [-1, 1, 1]} if not side_art else {}
    return [
        obj("Left", [dict(sprite(side, order))], position=[-w, 0, 0], scale=[-1, 1, 1]),
        obj("Right", [dict(sprite(side, order))], position=[w, 0, 0], **right),
        obj("Ceiling", [dict(strip, sprite="#bgCeiling")], position=[0, h / 2, 0], scale=[3, 300, 1]),
        obj("Floor", [dict(strip, sprite="#bgFloor")], position=[0, -h / 2, 0], scale=[3, 300, 1]),
    ], art


def apply_screen_layout(data):
    objects = data["objects"]
    ui_root = find(objects, "UI")
    component(ui_root, "UiCanvas")["screenMatchMode"] = "Expand"
    # A portrait screen sizes the controls by its short side, as a landscape one does.
    component(ui_root, "UiCanvas")["turnReferenceInPortrait"] = True
    for child in ui_root.get("children", []):
        if child["name"] in CONTROL_ANCHORS:
            pin(child, *CONTROL_ANCHORS[child["name"]])
    decorations = find(ui_root["children"], "Decorations")
    decorations.setdefault("components", []).insert(
        0, {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "safeArea": True})
    for panel in decorations.get("children", []):
        rect = component(panel, "UiRect")
        rect.update({"anchorMin": PANEL_ANCHOR[0], "anchorMax": PANEL_ANCHOR[0]})
        panel["position"] = [PANEL_ANCHOR[1][0], PANEL_ANCHOR[1][1], 0]
    component(find(objects, "Main Camera"), "Camera")["minimumHalfWidth"] = VIEW_HALF_WIDTH
    background = find(objects, "Background")
    # The room goes on past the bay (walls and floor only: a mirrored copy of the bay itself
    # showed twin rollers and buckets on wide phones).
    surround, art = background_surround(background, SIDE_ART)
    background.setdefault("children", []).extend(surround)
    tw, th = BACKGROUND_TEXELS
    data.setdefault("sprites", {}).update({
        "bgCeiling": {"texture": art, "pixelsPerUnit": 100, "pivot": [0.5, 0], "rect": [0, th - 2, tw, 2]},
        "bgFloor": {"texture": art, "pixelsPerUnit": 100, "pivot": [0.5, 1], "rect": [0, 0, tw, 2]},
    })
    return data


# ----------------------------------------------------------------------------
# The photo of the clean car
# ----------------------------------------------------------------------------
PHOTO_ANCHOR = ([1, 0], [-80, 230])   # above the next button, bottom right


def car_photo(data):
    """Once a sticker is on, a camera button above the next button saves the car as it stands
    (the polish canvas frames it) to the player's pictures, with a white flash and a shutter."""
    ui_root = find(data["objects"], "UI")
    # A photo that cannot be saved (a full disk) is answered as a locked button is.
    photo = button("btnPhoto", "btn_photo", [0, 0, 0], 110,
                   [source("shutter", volume=0.8), {"type": "LockedWobble", "sound": "Sounds/Locked"}], active=False)
    pin(photo, PHOTO_ANCHOR[0], PHOTO_ANCHOR[1])
    flash = obj("Flash", [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                          {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": False}])
    ui_root["children"] += [photo, flash]
    cars = range(4)
    data["objects"].append(obj("Photo", [{
        "type": "CarPhoto",
        "canvases": [{"object": "Cars/Car %d/Shine" % i, "type": "VelmorMasking"} for i in cars],
        "stickers": ["Cars/Car %d/Sticker" % i for i in cars],
        "photoButton": "UI/btnPhoto",
        "flash": "UI/Flash",
        "shutter": "UI/btnPhoto",
    }]))
    return data


def main():
    write_scene(car_photo(workshop_feedback(apply_screen_layout(scene()))), OUT)


if __name__ == "__main__":
    main()
