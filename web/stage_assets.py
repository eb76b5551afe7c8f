#!/usr/bin/env python3
"""The assets as the web page packs them: a copy of the assets folder in which every font keeps
only the characters the game can draw, and none of its hinting instructions, so that the page's
data is a fraction of the whole face (the page's FreeType draws the outlines as they are designed,
which a phone's dense screen shows as well as outlines snapped to its pixels), and every JSON file is without the white space between its tokens (the same values to the game's
parser, a tenth less to download and to read).

    web/stage_assets.py ASSETS_DIR OUT_DIR

Beside OUT_DIR it writes OUT_DIR.files, the packer's arguments (a response file for emcc): one
--preload-file per file, in the order of their paths. The packer otherwise takes a folder in the
order the file system lists it, which scatters alike files (the cars' layers, the sounds of one
encoding) across the package, and gzip, which only looks 32 KB back, then finds less to share;
in order of their paths they lie together, and the package is the same bytes on every machine.

The characters are read from every text file under ASSETS_DIR at build time (the scenes' texts,
and whatever catalogue of words a language adds), plus whole ranges for the languages the game
is translated into, so a translation never meets a missing glyph: Latin with the diacritics of
German, French, Spanish, Italian, Portuguese, Dutch, Polish, Turkish and Swedish, and Cyrillic
for Russian. Files that are unchanged since the last run are not copied again; files gone from
ASSETS_DIR go from OUT_DIR too. Fonts are cut with fonttools' pyftsubset (Debian's fonttools).
"""

import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

# Inclusive code point ranges that are always kept.
RANGES = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x00FF),  # Latin-1: German, French, Spanish, Italian, Portuguese, Dutch, Swedish
    (0x0100, 0x017F),  # Latin Extended-A: Polish, Turkish (and the rest of Europe's Latin)
    (0x0400, 0x045F),  # Cyrillic: Russian
    (0x2010, 0x2027),  # dashes, quotes, bullets, the ellipsis
    (0x2030, 0x203A),  # per mille, single guillemets
    (0x20AC, 0x20AC),  # the euro sign
    (0xFFFD, 0xFFFD),  # the replacement character, drawn for what cannot be decoded
]
FONT_SUFFIXES = (".ttf", ".otf")
# Files of the assets folder that the game never reads: the folder's own notes for developers
# (how the art and sound are made). Licences stay with what they license.
NOT_PACKED = {"ASSETS.md"}


def text_characters(root):
    """Every character of every UTF-8 text file under root (fonts and binary files skipped)."""
    chars = set()
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith(FONT_SUFFIXES):
                continue
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            try:
                chars.update(data.decode("utf-8"))
            except UnicodeDecodeError:
                continue  # sound, pictures
    return {c for c in chars if ord(c) >= 0x20}


def subset(font, out, chars):
    unicodes = ",".join("U+%04X-%04X" % r for r in RANGES)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as t:
        t.write("".join(sorted(chars)))
    try:
        subprocess.run(["pyftsubset", font, "--output-file=" + out + ".tmp", "--unicodes=" + unicodes,
                        "--text-file=" + t.name, "--layout-features=*", "--notdef-outline", "--no-hinting", "--drop-tables+=FFTM"], check=True)
    finally:
        os.unlink(t.name)
    # An unchanged cut leaves the file as it was, so the page's data is not packed again.
    if os.path.exists(out) and open(out, "rb").read() == open(out + ".tmp", "rb").read():
        os.unlink(out + ".tmp")
    else:
        os.replace(out + ".tmp", out)


def without_space(text):
    """The JSON text with no white space outside its strings: every token as it was written (no
    number is read and written again), so the parser sees the very same values."""
    out, in_string, escaped = [], False, False
    for c in text:
        if in_string:
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                in_string = False
        elif c in " \t\r\n":
            continue
        elif c == '"':
            in_string = True
        out.append(c)
    return "".join(out)


def write_if_changed(path, data):
    """Writes `data` (bytes) to `path` unless it already holds them, so that an unchanged file
    keeps its time and the page's data is not packed again."""
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def stage_json(src, out):
    with open(src, "rb") as f:
        data = f.read()
    # A file that is not JSON after all goes as it is: the game reports it as it would the source.
    try:
        text = data.decode("utf-8")
        small = without_space(text)
        if json.loads(small) != json.loads(text):
            sys.exit("stage_assets: %s reads differently without its white space" % src)
        data = small.encode("utf-8")
    except ValueError:
        pass
    write_if_changed(out, data)


def same(a, b):
    sa, sb = os.stat(a), os.stat(b)
    return sa.st_size == sb.st_size and int(sa.st_mtime) <= int(sb.st_mtime)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: stage_assets.py ASSETS_DIR OUT_DIR")
    src, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    chars = text_characters(src)
    wanted = set()
    for folder, _, files in os.walk(src):
        rel = os.path.relpath(folder, src)
        os.makedirs(os.path.join(out, rel), exist_ok=True)
        for name in files:
            if rel == "." and name in NOT_PACKED:
                continue
            a = os.path.join(folder, name)
            b = os.path.normpath(os.path.join(out, rel, name))
            wanted.add(b)
            if name.endswith(FONT_SUFFIXES):
                continue  # below, once the characters are known
            if name.endswith(".json"):
                stage_json(a, b)
                continue
            if not (os.path.exists(b) and same(a, b)):
                shutil.copy2(a, b)
    # The fonts are cut again on every run: a new word anywhere may need a new glyph.
    for folder, _, files in os.walk(src):
        for name in files:
            if name.endswith(FONT_SUFFIXES):
                subset(os.path.join(folder, name), os.path.join(out, os.path.relpath(folder, src), name), chars)
    for folder, _, files in os.walk(out):
        for name in files:
            if os.path.join(folder, name) not in wanted:
                os.unlink(os.path.join(folder, name))
    args = "".join("--preload-file %s\n" % shlex.quote("%s@/assets/%s" % (path, os.path.relpath(path, out)))
                   for path in sorted(wanted, key=lambda p: os.path.relpath(p, out)))
    write_if_changed(out + ".files", args.encode("utf-8"))


if __name__ == "__main__":
    main()
