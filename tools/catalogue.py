"""The game's word catalogues (assets/lang/<code>.lang), read the way the game reads them.

The scene generators take a keyed text's scene words from the English catalogue, so a scene
shows English even where no catalogue is installed and the English words live in one place:

    import catalogue
    catalogue.text("notice.title")   # "Privacy"

The format is in docs/translating.md. Standard library only.
"""

import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = os.path.join(ROOT, "assets", "lang")
EXTENSION = ".lang"
KEY = re.compile(r"^[a-z][a-z0-9._-]*$")


def parse(text, where="catalogue"):
    """{key: (text, note)} of a catalogue's text; ValueError naming the line of a fault."""
    entries, note = {}, []
    for n, raw in enumerate(text.splitlines(), 1):
        s = raw.strip()
        if n == 1 and s.startswith("\ufeff"):
            s = s[1:]
        if not s:
            continue
        if s.startswith("#:"):
            if s[2:].strip():
                note.append(s[2:].strip())
            continue
        if s.startswith("#"):
            continue
        key, eq, value = s.partition("=")
        key, value = key.strip(), value.strip()
        if not eq or not KEY.match(key) or key in entries or not value:
            raise ValueError("%s, line %d: bad entry %r" % (where, n, s))
        value = re.sub(r"\\(.)", lambda m: {"n": "\n", "\\": "\\"}[m.group(1)], value)
        entries[key] = (value, " ".join(note))
        note = []
    return entries


def load(code):
    path = os.path.join(FOLDER, code + EXTENSION)
    with open(path, encoding="utf-8") as f:
        return parse(f.read(), path)


def codes():
    return sorted(f[:-len(EXTENSION)] for f in os.listdir(FOLDER) if f.endswith(EXTENSION))


_english = None


def text(key):
    """The English words under `key` (KeyError when English has no such key)."""
    global _english
    if _english is None:
        _english = load("en")
    return _english[key][0]
