"""Pieces shared by the scene generators (tools/make_*_scene.py, settings_overlay.py): an object
of a scene file, and writing a scene the way every generator writes it (docs/scene-format.md)."""

import json
import sys


def obj(name, components=None, children=None, **kw):
    """A scene object: its name, the given fields (active, position, ...), components, children."""
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def write_scene(data, default_path):
    """Writes `data` to the path given on the command line, else to `default_path`."""
    out = sys.argv[1] if len(sys.argv) > 1 else default_path
    with open(out, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
