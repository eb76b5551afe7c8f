"""The home confirmation's behaviour and button bindings, added to the settings overlay.

The settings overlay (tools/settings_overlay.py) draws the confirmation's objects under
"Settings/Confirmation": its "Popup" (the dim, with a "Dialog" holding "Yes" and "No") and its
"Collider", and the menu's "Home" button. complete() gives them what makes them work:

  "Settings/Confirmation"   ConfirmationPopup (popup, colliderObject; loadScene "MainMenu")
  ".../Dialog/Yes", "No"    MenuButton Yes / No (they find the ConfirmationPopup among their parents)
  "Settings/Menu/Home"      MenuButton Home, aimed at "Settings/Confirmation"

    import settings_overlay, home_confirmation
    objects = settings_overlay.objects()
    home_confirmation.complete(objects)

Standard library only; works on the plain dicts of the overlay. Calling it twice changes nothing.
"""

ROOT = "Settings"


def _child(obj, name):
    for c in obj.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError("no object %r under %r" % (name, obj["name"]))


def _add(obj, component):
    comps = obj.setdefault("components", [])
    if not any(c["type"] == component["type"] for c in comps):
        comps.append(component)


def complete(objects):
    """Adds the confirmation's behaviour and bindings to the overlay among `objects`."""
    settings = next(o for o in objects if o["name"] == ROOT)
    confirmation = _child(settings, "Confirmation")
    _add(confirmation, {"type": "ConfirmationPopup", "loadScene": "MainMenu",
                        "popup": ROOT + "/Confirmation/Popup",
                        "colliderObject": ROOT + "/Confirmation/Collider", "canPressEscape": True})
    dialog = _child(_child(confirmation, "Popup"), "Dialog")
    _add(_child(dialog, "Yes"), {"type": "MenuButton", "action": "Yes"})
    _add(_child(dialog, "No"), {"type": "MenuButton", "action": "No"})
    home = _child(_child(settings, "Menu"), "Home")
    _add(home, {"type": "MenuButton", "action": "Home", "target": ROOT + "/Confirmation"})
    return objects
