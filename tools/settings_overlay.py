"""The settings menu and the background music that every scene carries, as scene JSON.

Every scene generator adds these objects to its scene's root objects, so that whichever scene
the game starts in has them; the first ones made live for the whole run and the copies in later
scenes remove themselves when they are created:

    import settings_overlay
    ...
    "objects": [camera, event_system, fader, ...] + settings_overlay.objects(),

objects() returns two root objects:
  "Settings"  an overlay canvas with the SettingPanel: the dimming background ("Black BG"), the
              input blocker ("Blocker"), the column of menu buttons ("Menu/Settings", "Menu/Music",
              "Menu/Home", "Menu/Close"; the home button is index 2, which the main menu leaves
              out) and the home confirmation ("Confirmation", hidden in "Loading": its "Popup"
              dim with the dialog and its yes/no buttons, and its "Collider").
  "BGSound"   the background music (a looping AudioSource) kept alive by BgSoundController.
The scene itself still needs its "EventSystem" and, for the scene-change waits, a ScreenFader.

A button that changes scene takes next_button_components(scene) next to its UiRect, Image and
Button (see tools/make_workshop_scene.py's btnNext):

    {"type": "Button"}] + settings_overlay.next_button_components("CarSelection", show_ad=True)

Standard library only; the objects are plain dicts and lists ready for json.dump.
"""

import catalogue
from scene_json import obj as _obj

# Placement. The overlay's canvas expands like the scenes' own (never smaller than 1280x720
# units), and the menu column is pinned to the top-right corner of the screen's safe area, so the
# settings button sits in that corner on every screen shape and the column opens downwards.
BUTTON_SIZE = 110            # canvas units; 110 px at 1280x720, over 9 mm on a 6-inch phone
CORNER_OFFSET = [-80, -80]   # centre of the settings button from the safe area's top-right corner
GAP = 140                    # between fanned-out buttons: four fit above a bottom-right control
MUSIC_VOLUME = 0.3           # what the panel gives the music when sound returns
CANVAS = {"type": "UiCanvas", "referenceResolution": [1280, 720], "screenMatchMode": "Expand",
          "turnReferenceInPortrait": True}


def _stretch():
    """A rectangle over the whole of its parent (the whole screen under the canvas)."""
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}



def _image(art, size, **fields):
    c = {"type": "Image", "sprite": "art/ui/%s.svg@%dx%d" % (art, size, size)}
    c.update(fields)
    return c


def _menu_button(name, art, action=None, active=True):
    comps = [{"type": "UiRect", "size": [BUTTON_SIZE, BUTTON_SIZE]},
             _image(art, BUTTON_SIZE, raycastTarget=True),
             {"type": "Button"},
             {"type": "AudioSource", "clip": "audio/click.ogg", "playOnAwake": False}]
    if action:
        comps.append({"type": "SettingsMenuButton", "action": action})
    return _obj(name, comps, active=active)


def _confirmation():
    """The home confirmation's objects; its behaviour comes with the home popup."""
    dialog = _obj("Dialog",
                  [{"type": "UiRect", "size": [640, 400]},
                   {"type": "Image", "sprite": "art/ui/panel.svg@640x400", "raycastTarget": True}],
                  [_obj("House", [{"type": "UiRect", "size": [130, 130]},
                                  {"type": "Image", "sprite": "art/menus/house.svg@130x130"}],
                        position=[0, 175, 0]),
                   # Room for two lines of the question between the house and the buttons, in any
                   # language.
                   _obj("Question", [{"type": "UiRect", "size": [540, 110]},
                                     {"type": "Text", "text": catalogue.text("home.question"),
                                      "key": "home.question", "wrap": True,
                                      "font": "fonts/DejaVuSans.ttf", "fontSize": 40,
                                      "color": [0.23, 0.2, 0.35, 1]}],
                        position=[0, 52, 0]),
                   _obj("Yes", [{"type": "UiRect", "size": [130, 130]}, _image("btn_ok", 130, raycastTarget=True),
                                {"type": "Button"},
                                {"type": "AudioSource", "clip": "audio/click.ogg", "playOnAwake": False}],
                        position=[-120, -70, 0]),
                   _obj("No", [{"type": "UiRect", "size": [130, 130]}, _image("btn_no", 130, raycastTarget=True),
                               {"type": "Button"},
                               {"type": "AudioSource", "clip": "audio/click.ogg", "playOnAwake": False}],
                        position=[120, -70, 0])])
    popup = _obj("Popup", [_stretch(),
                           {"type": "Image", "color": [0, 0, 0, 0.5], "raycastTarget": True}],
                 [dialog], active=False)
    collider = _obj("Collider", [_stretch(),
                                 {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": True}], active=False)
    return _obj("Confirmation", [dict(CANVAS, sortingOrder=110), _stretch()], [collider, popup])


def settings_panel():
    """The "Settings" root object: the persistent settings menu."""
    # Children draw in order: the dim and the blocker under the buttons, the settings button on
    # top of the others, which rest stacked under it while the menu is closed.
    menu = _obj("Menu", children=[
        _menu_button("Close", "btn_close", "Cross"),
        _menu_button("Home", "btn_home", active=False),
        _menu_button("Music", "btn_music_on", "Music", active=False),
        _menu_button("Settings", "btn_settings", "Settings"),
    ], components=[{"type": "UiRect", "size": [BUTTON_SIZE, BUTTON_SIZE], "anchorMin": [1, 1],
                    "anchorMax": [1, 1], "safeArea": True}],
       position=CORNER_OFFSET + [0])
    panel = {"type": "SettingPanel",
             "menuButton": ["Settings/Menu/Settings", "Settings/Menu/Music", "Settings/Menu/Home",
                            "Settings/Menu/Close"],
             "bgSounds": ["BGSound"],
             "confirmationObject": "Settings/Confirmation",
             "blackBG": "Settings/Black BG",
             "colliderOfBG": "Settings/Blocker",
             "btnMusic": "Settings/Menu/Music",
             "musicOn": "art/ui/btn_music_on.svg@%dx%d" % (BUTTON_SIZE, BUTTON_SIZE),
             "musicOff": "art/ui/btn_music_off.svg@%dx%d" % (BUTTON_SIZE, BUTTON_SIZE),
             "gapBetweenButtons": GAP}
    return _obj("Settings",
                [panel, dict(CANVAS, sortingOrder=100)],
                [_obj("Black BG", [_stretch(), _image("white", 16, color=[0, 0, 0, 0])], active=False),
                 _obj("Blocker", [_stretch(),
                                  _image("white", 16, color=[1, 1, 1, 0], raycastTarget=True)], active=False),
                 menu,
                 _confirmation()])


def bg_sound():
    """The "BGSound" root object: the background music, kept alive across scenes."""
    # The controller comes first: a copy in a later scene goes before its music starts.
    return _obj("BGSound", [{"type": "BgSoundController"},
                            {"type": "AudioSource", "clip": "audio/music_loop.ogg", "loop": True,
                             "playOnAwake": True, "volume": MUSIC_VOLUME}])


def objects():
    """The overlay's root objects, to append to a scene's "objects". The home confirmation's
    behaviour and button bindings are added by tools/home_confirmation.py."""
    import home_confirmation
    return home_confirmation.complete([settings_panel(), bg_sound()])


def next_button_components(scene, show_ad=False, mode="Loading"):
    """Components that make a UI button change to `scene`.

    mode "Loading": through the loading screen, freezing the settings menu (nextButtonClickEvent);
    "GoTo": through the loading screen only (goToNextScene); "Direct": straight to the scene
    (nextButtonClickButtonWithoutLoading). show_ad: the loading screen after it may show an
    interstitial.
    """
    return [{"type": "NextButtonEventClick", "showAdInNextScene": show_ad},
            {"type": "SceneButton", "mode": mode, "scene": scene}]
