#!/usr/bin/env python3
"""Generate assets/scenes/MainMenu.json, the game's first scene.

Standard library only; deterministic. The JSON file is what the game loads: edit this script
and run it again rather than editing the JSON by hand.

    python3 tools/make_main_menu_scene.py          # writes assets/scenes/MainMenu.json
    python3 tools/make_main_menu_scene.py OUT.json # writes elsewhere

What it holds:
  Main Camera     the camera and MainMenu (the scene's controller)
  Background      the meadow, sized to cover any screen from 4:3 to 21:9, and two clean cars
  UI              title, play (to "CarSelection" through the loading screen), privacy, rate-us
                  and exit buttons, and the exit popup ("UI/Exit Popup")
  Notice          the privacy notice ("Notice/Privacy Notice"), shown on the first run
  Consent UI      the consent panel ("Consent UI/Consent"), asked until answered
  Gate UI         the parent gate before links that leave the game, before a consent change and
                  before the grown-ups' settings
  Grown-ups UI    the grown-ups' settings ("Grown-ups UI/Grown-ups": play settings and the
                  language), opened by the sliders button beside the privacy button (art:
                  tools/make_access_art.py)
  Ads             the advertising manager, created here first and kept for the whole run
  Settings, BGSound  the persistent settings menu (with the home confirmation) and the music

The UI canvases expand (screenMatchMode Expand): never smaller than 1280x720 units, so a 4:3
screen shows 1280x960 units and a 21:9 one 1680x720. Controls are anchored to the corners or the
centre, so they stay on screen for every shape in that range; the largest popup is 900x600 units.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue  # noqa: E402
import settings_overlay  # noqa: E402
from scene_json import obj, write_scene

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "scenes", "MainMenu.json")

FONT = "fonts/DejaVuSans.ttf"
INK = [0.17, 0.14, 0.25, 1]
WHITE = [1, 1, 1, 1]
STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}

PACKAGE = "com.carwash.game"
STORE_WEB_HOST = "https://store.example.com"
PRIVACY_PAGE = "https://carwash.example.com/privacy"

# Off-screen resting places of the sliding panels (local x); they slide to world x 0.
EXIT_AWAY = 2847
NOTICE_AWAY = -1663



def rect(size, **kw):
    c = {"type": "UiRect", "size": list(size)}
    c.update(kw)
    return c


def image(art, size, **kw):
    c = {"type": "Image", "sprite": "%s@%dx%d" % (art, size[0], size[1])}
    c.update(kw)
    return c


def text(s, size, font_size, color=INK, **kw):
    return obj(kw.pop("name", "Text"), [rect(size), {"type": "Text", "text": s, "font": FONT, "fontSize": font_size,
                                                      "color": color}], **kw)


def words(key, size, font_size, color=INK, wrap=False, **kw):
    """A text for grown-ups: the catalogue's words under `key` (English in the scene itself)."""
    t = text(catalogue.text(key), size, font_size, color, **kw)
    t["components"][1]["key"] = key
    if wrap:
        t["components"][1]["wrap"] = True
    return t


def click():
    return {"type": "AudioSource", "clip": "audio/click.ogg", "playOnAwake": False}


# A question for a grown-up takes a press only after this many seconds in view: the tap that
# closed what was over it, or a child's quick taps, never answer it.
GUARD_SECONDS = 0.6


def button(name, art, size, action=None, enabled=True, extra=(), children=None, guard=False, **kw):
    """A UI button with its click sound; `action` names its MenuButton binding; `guard` marks a
    button of a question for a grown-up."""
    comps = [rect(size, **kw.pop("rect", {})), image(art, size, raycastTarget=True),
             dict({"type": "Button"}, **({} if enabled else {"enabled": False}),
                  **({"guardSeconds": GUARD_SECONDS} if guard else {})), click()]
    if action:
        comps.append({"type": "MenuButton", "action": action})
    comps.extend(extra)
    return obj(name, comps, children, **kw)


def dim(alpha=0.45):
    return obj("Dim", [dict(rect([0, 0]), **STRETCH), {"type": "Image", "color": [0, 0, 0, alpha],
                                                        "raycastTarget": True}])


def wide(name, art, label_key, action, children=(), **kw):
    # A button with a mark on its corner (`children`) keeps its label clear of the mark.
    size, x = ([170, 60], 25) if children else ([200, 60], 40)
    return button(name, "art/menus/%s.svg" % art, [320, 120], action,
                  children=[words(label_key, size, 34, WHITE, position=[x, 4, 0], name="Label")] + list(children),
                  **kw)


def chosen_mark():
    """A tick on the corner of the answer in force, shown when the question is asked again."""
    return obj("Chosen", [rect([76, 76]), image("art/ui/btn_ok.svg", [76, 76])], position=[150, 52, 0], active=False)


def canvas(name, order, children, **kw):
    return obj(name, [{"type": "UiCanvas", "referenceResolution": [1280, 720], "screenMatchMode": "Expand",
                       "sortingOrder": order}], children, **kw)


def menu_ui():
    # The menu's buttons start switched off: the main menu switches them on (at once on later
    # runs, after the privacy notice on the first).
    # The title hangs under the banner's strip, whose height is 9 % of the screen's (more canvas
    # units on a 4:3 screen than on a wide one): anchored there rather than at a fixed offset.
    title = obj("Title", [rect([630, 210], anchorMin=[0.5, 0.91], anchorMax=[0.5, 0.91], pivot=[0.5, 1]),
                          image("art/menus/title.svg", [630, 210])],
                [text("Car Wash", [540, 110], 88, WHITE, position=[3, -10, 0], name="Shadow"),
                 text("Car Wash", [540, 110], 88, INK, position=[0, -5, 0], name="Words")],
                position=[0, -6, 0])
    play = button("btnPlay", "art/ui/btn_play.svg", [230, 230], enabled=False, position=[0, -60, 0],
                  extra=settings_overlay.next_button_components("CarSelection"))
    corner = {"anchorMin": [0, 0], "anchorMax": [0, 0]}
    privacy = button("btnPrivacyPolicy", "art/menus/btn_privacy.svg", [120, 120], "PrivacyPolicy", enabled=False,
                     rect=corner, position=[90, 90, 0])
    rate = button("btnRateUs", "art/menus/btn_rate.svg", [120, 120], "RateUs", enabled=False,
                  rect={"anchorMin": [1, 0], "anchorMax": [1, 0]}, position=[-90, 90, 0])
    grownups = button("btnGrownUps", "art/menus/btn_grownups.svg", [120, 120], enabled=False, rect=corner,
                      position=[230, 90, 0])
    exit_btn = button("btnExit", "art/menus/btn_exit.svg", [120, 120], "Exit", enabled=False,
                      rect={"anchorMin": [0, 1], "anchorMax": [0, 1]}, position=[90, -90, 0])

    panel = obj("Panel", [rect([700, 440]), image("art/menus/panel_question.svg", [700, 440], raycastTarget=True)], [
        obj("Door", [rect([140, 140]), image("art/menus/door.svg", [140, 140])], position=[0, 100, 0]),
        words("exit.question", [600, 60], 46, wrap=True, position=[0, 0, 0], name="Question"),
        button("Yes", "art/ui/btn_ok.svg", [140, 140], "ExitYes", position=[-140, -115, 0]),
        button("No", "art/ui/btn_no.svg", [140, 140], "ExitNo", position=[140, -115, 0]),
    ], position=[EXIT_AWAY, 0, 0])
    exit_popup = obj("Exit Popup", [dict(rect([0, 0]), **STRETCH),
                                    {"type": "ExitPopup", "popup": "UI/Exit Popup/Panel",
                                     "btnPrivacyPolicy": "UI/btnPrivacyPolicy", "btnPlay": "UI/btnPlay",
                                     "btnYes": "UI/Exit Popup/Panel/Yes", "btnNo": "UI/Exit Popup/Panel/No"}],
                     [dim(0.4), panel], active=False)
    return canvas("UI", 0, [title, play, privacy, grownups, rate, exit_btn, exit_popup])


def notice():
    # The body wraps in the room between the title and the buttons (five lines of any language).
    panel = obj("Panel", [rect([900, 600]), image("art/menus/panel_notice.svg", [900, 600], raycastTarget=True)], [
        obj("Shield", [rect([88, 88]), image("art/menus/shield.svg", [88, 88])], position=[-335, 228, 0]),
        words("notice.title", [560, 60], 46, position=[0, 228, 0], name="Title"),
        words("notice.body", [800, 220], 30, wrap=True, position=[0, 70, 0], name="Body"),
        wide("Website", "btn_link_wide", "notice.website", "VisitWebsite", position=[-180, -102, 0], guard=True),
        wide("Ads Choice", "btn_link_wide", "notice.ads", "ChangeConsent", position=[180, -102, 0], guard=True),
        button("OK", "art/ui/btn_ok.svg", [120, 120], "PrivacyOk", position=[0, -226, 0], guard=True),
    ], position=[NOTICE_AWAY, 0, 0])
    controller = {"type": "PrivacyPolicyController", "mainObject": "Notice/Privacy Notice/Panel",
                  "mainMenu": "Main Camera", "btnPrivacyPolicy": "UI/btnPrivacyPolicy", "btnPlay": "UI/btnPlay",
                  "okButton": "Notice/Privacy Notice/Panel/OK", "visitWebsiteLink": PRIVACY_PAGE,
                  "visitWebsite": "Notice/Privacy Notice/Panel/Website",
                  "parentGate": "Gate UI/Parent Gate", "consent": "Consent UI/Consent"}
    return canvas("Notice", 20, [obj("Privacy Notice", [dict(rect([0, 0]), **STRETCH), controller],
                                     [dim(0.35), panel], active=False)])


def consent():
    # Accepting and declining are the same size, side by side: one tap either way.
    dialog = obj("Dialog", [rect([760, 480]), image("art/menus/panel_question.svg", [760, 480], raycastTarget=True)], [
        words("consent.title", [480, 70], 52, position=[0, 170, 0], name="Title"),
        button("More", "art/menus/btn_privacy.svg", [96, 96], "ShowPrivacy", position=[300, 170, 0], guard=True),
        # Below the "More" button's corner: five lines of any language.
        words("consent.question", [660, 188], 30, wrap=True, position=[0, 26, 0], name="Question"),
        wide("Accept", "btn_yes_wide", "consent.yes", "Accept", [chosen_mark()], position=[-180, -130, 0], guard=True),
        wide("Decline", "btn_no_wide", "consent.no", "Decline", [chosen_mark()], position=[180, -130, 0], guard=True),
    ])
    privacy = obj("Privacy Panel", [dict(rect([0, 0]), **STRETCH)], [
        dim(0.3),
        obj("Dialog", [rect([760, 480]), image("art/menus/panel_notice.svg", [760, 480], raycastTarget=True)],
            [words("privacy.title", [660, 70], 52, position=[0, 170, 0], name="Title"),
             words("privacy.body", [660, 226], 30, wrap=True, position=[0, 21, 0], name="Body"),
             button("OK", "art/ui/btn_ok.svg", [120, 120], "PrivacyOkay", position=[0, -158, 0], guard=True)])],
        active=False)
    panel = obj("Consent Panel", [dict(rect([0, 0]), **STRETCH)], [dim(0.45), dialog], active=False)
    return canvas("Consent UI", 30, [
        obj("Consent", [dict(rect([0, 0]), **STRETCH),
                        {"type": "ConcentAndPolicy", "consentPanel": "Consent UI/Consent/Consent Panel",
                         "privacyPanel": "Consent UI/Consent/Privacy Panel",
                         "acceptedMark": "Consent UI/Consent/Consent Panel/Dialog/Accept/Chosen",
                         "declinedMark": "Consent UI/Consent/Consent Panel/Dialog/Decline/Chosen"}],
            [panel, privacy])])


# The gate's dialog reaches lower than the tiles need, to hold the instruction for grown-ups
# under them (two lines of any language); its other parts stay where they were on screen.
GATE_ROOM = 60


def gate():
    up = GATE_ROOM / 2
    tiles = []
    for i in range(4):
        tiles.append(button("Number %d" % i, "art/menus/tile.svg", [150, 150], guard=True, extra=[
            {"type": "MenuButton", "action": "GateNumber", "index": i}],
            children=[text("00", [130, 90], 64, position=[0, 6, 0], name="Digits")],
            position=[-255 + 170 * i, -50 + up, 0]))
    size = [800, 460 + GATE_ROOM]
    dialog = obj("Dialog", [rect(size), image("art/menus/panel_gate.svg", size, raycastTarget=True)], [
        obj("Hint", [rect([216, 120]), image("art/menus/ascending.svg", [216, 120])], position=[0, 130 + up, 0]),
        button("Close", "art/ui/btn_close.svg", [100, 100], "GateClose", position=[330, 165 + up, 0], guard=True),
        words("gate.instruction", [700, 84], 28, wrap=True, position=[0, -205 + up, 0], name="Instruction"),
    ] + tiles, position=[0, -up, 0])
    return canvas("Gate UI", 40, [
        obj("Parent Gate", [dict(rect([0, 0]), **STRETCH),
                            {"type": "ParentGate", "required": True, "panel": "Gate UI/Parent Gate/Panel",
                             "numberButtons": ["Gate UI/Parent Gate/Panel/Dialog/Number %d" % i for i in range(4)]}],
            [obj("Panel", [dict(rect([0, 0]), **STRETCH)], [dim(0.5), dialog], active=False)])])


def grownups_settings():
    """The board of settings for a grown-up. Its rows are made by GrownUpSettings from the
    inactive "Row" below (a label and a button that steps through the row's choices)."""
    base = "Grown-ups UI/Grown-ups/Panel/Dialog"
    # Label and choice wrap to two lines, for the longer languages.
    row = obj("Row", [rect([800, 76])], [
        obj("Label", [rect([470, 76]), {"type": "Text", "text": "", "font": FONT, "fontSize": 30, "color": INK,
                                        "alignment": "Left", "wrap": True}], position=[-155, 0, 0]),
        button("Value", "art/menus/btn_choice.svg", [300, 76], position=[250, 0, 0],
               children=[obj("Words", [rect([216, 66]), {"type": "Text", "text": "", "font": FONT, "fontSize": 26,
                                                        "color": INK, "wrap": True}], position=[-26, 2, 0])]),
    ], active=False)
    dialog = obj("Dialog", [rect([900, 600]), image("art/menus/panel_settings.svg", [900, 600], raycastTarget=True)], [
        obj("Icon", [rect([110, 110]), image("art/menus/btn_grownups.svg", [110, 110])], position=[-330, 225, 0]),
        words("grownups.title", [520, 70], 48, position=[0, 225, 0], name="Title"),
        button("Close", "art/ui/btn_close.svg", [100, 100], position=[390, 240, 0]),
        obj("Rows", [rect([800, 430])], position=[0, -45, 0]),
        row,
    ])
    return canvas("Grown-ups UI", 35, [
        obj("Grown-ups", [dict(rect([0, 0]), **STRETCH),
                          {"type": "GrownUpSettings", "openButton": "UI/btnGrownUps",
                           "panel": "Grown-ups UI/Grown-ups/Panel", "closeButton": base + "/Close",
                           "rows": base + "/Rows", "rowTemplate": base + "/Row", "rowSpacing": 86,
                           "parentGate": "Gate UI/Parent Gate"}],
            [obj("Panel", [dict(rect([0, 0]), **STRETCH)], [dim(0.5), dialog], active=False)])])


def ads():
    return obj("Ads", [{"type": "MobAdsNetwork", "PackageName": PACKAGE,
                        "InterstitialIds": ["test-unit/interstitial-a", "test-unit/interstitial-b"]}])


def background():
    # 1280x720 art at 100 px per unit, scaled 1.85: 23.7 x 13.3 units, wider than a 21:9
    # screen (23.3 units at orthographic size 5) and taller than any of them.
    cars = [obj("Car %d" % k, [{"type": "SpriteRenderer", "sprite": "art/cars/car%d_body.svg@800x400" % c,
                                "sortingOrder": 1}],
                [obj("Rear Tyre", [{"type": "SpriteRenderer", "sprite": "art/cars/tyre_clean.svg@160x160",
                                    "sortingOrder": 2}], position=[-2.0, -1.2, 0]),
                 obj("Front Tyre", [{"type": "SpriteRenderer", "sprite": "art/cars/tyre_clean.svg@160x160",
                                     "sortingOrder": 2}], position=[2.0, -1.2, 0])],
                position=[x, -3.1, 0], scale=[0.62, 0.62, 1])
            for k, (c, x) in enumerate(((1, -3.7), (2, 3.7)))]
    return [obj("Background", [{"type": "SpriteRenderer", "sprite": "art/bg/menu.svg@1280x720",
                                "sortingOrder": -100}], scale=[1.85, 1.85, 1]),
            obj("Cars", children=cars)]


def scene():
    overlay = settings_overlay.objects()
    return {
        "//": ("The main menu, the first scene of the game. Generated by tools/make_main_menu_scene.py; "
               "edit the script, not this file."),
        "sortingLayers": [{"name": "Default", "order": 0}],
        "objects": [
            obj("Main Camera",
                [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.55, 0.8, 0.95, 1]},
                 {"type": "MainMenu", "exitPopup": "UI/Exit Popup", "privacyPolicyPopup": "Notice/Privacy Notice",
                  "buttons": ["UI/btnPlay", "UI/btnPrivacyPolicy", "UI/btnGrownUps", "UI/btnRateUs", "UI/btnExit"],
                  "packageName": PACKAGE, "storeWebHost": STORE_WEB_HOST,
                  "parentGate": "Gate UI/Parent Gate"},
                 # Hidden when the play button starts the scene change.
                 {"type": "ControlButtons",
                  "buttons": ["UI/btnPrivacyPolicy", "UI/btnGrownUps", "UI/btnRateUs", "UI/btnExit"]}],
                tag="MainCamera", position=[0, 0, -10]),
            obj("EventSystem", [{"type": "EventSystem"}]),
            obj("Fader", [{"type": "ScreenFader", "FadingTexture": "art/ui/fade.svg@16x16", "FadingSpeed": 0.8}]),
            ads(),
        ] + background() + [
            menu_ui(),
            notice(),
            consent(),
            grownups_settings(),
            gate(),
        ] + overlay,
    }


def main():
    write_scene(scene(), OUT)


if __name__ == "__main__":
    main()
