#!/usr/bin/env python3
"""Writes the web page's folder: exactly the files a server publishes, and nothing of the build.

    web/publish.py BUILD_DIR OUT_DIR [--label TEXT]

BUILD_DIR holds what emscripten wrote (carwash.js, carwash.wasm, carwash.data, artworker.wasm).
OUT_DIR gets:
  index.html              the page (web/shell.html with its marks filled in, its own words
                          from every catalogue of assets/lang)
  carwash-HASH.js/.wasm/.data   the game, named by the build's content hash
  artworker-HASH.js/.wasm       the art workers' script (web/artworker.js) and rasteriser
  sw.js                   the service worker (web/sw.js) that keeps this build for offline starts
  manifest.webmanifest    what a phone needs to put the game on its home screen
  icon-*.png, favicon-48.png    from web/icons (tools/make_web_icons.py)
A label (a release name) goes into the page, and so into its hash: the same game published under
another label is another build to the phones that keep it. Anything else in OUT_DIR is removed. Each file is written whole (a temporary file, then renamed),
the page last, so a server publishing the folder never hands out a page whose files are missing.
"""

import hashlib
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tools"))
import catalogue  # noqa: E402
GAME = ("carwash.js", "carwash.wasm", "carwash.data")
# The art workers': their rasteriser is built beside the game, their script is web/'s own.
ART = ("artworker.js", "artworker.wasm")
ICONS = ("icon-192.png", "icon-512.png", "icon-maskable-512.png", "favicon-48.png")
# The page's own colours (web/shell.html): the splash a phone shows while the page loads is the
# page's loading screen.
THEME = "#1b2a49"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


def fill(template, marks, what):
    for mark, value in marks.items():
        if "{{{ %s }}}" % mark not in template:
            sys.exit("publish: %s has no {{{ %s }}} mark" % (what, mark))
        template = template.replace("{{{ %s }}}" % mark, value)
    return template


def lean_scripts(html):
    """The page's own scripts without their comment lines, blank lines and indentation: the
    comments are for whoever reads shell.html, and were a quarter of the page's bytes with gzip.
    Only whole-line // comments go, which is safe while no string runs over several lines (a
    template literal): such a line stops the publishing rather than be cut."""
    def lean(match):
        body = match.group(2)
        kept = []
        for number, line in enumerate(body.split("\n"), 1):
            if line.count("`") % 2:
                sys.exit("publish: web/shell.html's script line %d opens a string over several lines" % number)
            line = line.strip()
            if line and not line.startswith("//"):
                kept.append(line)
        return match.group(1) + "\n".join(kept) + "\n" + match.group(3)
    return re.sub(r"(<script>)(.*?)(</script>)", lean, html, flags=re.S)


def page_words(lang_dir):
    """The page's own words ("page." keys) of every catalogue in lang_dir, as a script object
    {"en": {"page.tap_to_play": "Tap to play", ...}, "de": {...}} that cannot end the page's script."""
    words = {}
    for name in sorted(os.listdir(lang_dir)):
        if name.endswith(catalogue.EXTENSION):
            with open(os.path.join(lang_dir, name), encoding="utf-8") as f:
                entries = catalogue.parse(f.read(), name)
            words[name[:-len(catalogue.EXTENSION)]] = {k: v for k, (v, _) in entries.items() if k.startswith("page.")}
    return json.dumps(words, ensure_ascii=False, sort_keys=True).replace("<", "\\u003c")


def manifest():
    icon = lambda name, size, purpose: {"src": name, "sizes": "%dx%d" % (size, size), "type": "image/png",
                                        "purpose": purpose}
    return {
        "name": "Car Wash",
        "short_name": "Car Wash",
        "description": "Pick a car, drive it through the mud and wash it clean.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "any",
        "theme_color": THEME,
        "background_color": THEME,
        "icons": [icon("icon-192.png", 192, "any"), icon("icon-512.png", 512, "any"),
                  icon("icon-maskable-512.png", 512, "maskable")],
    }


def main():
    args = sys.argv[1:]
    label = ""
    if len(args) == 4 and args[2] == "--label":
        label = args[3]
        args = args[:2]
    if len(args) != 2:
        sys.exit("usage: publish.py BUILD_DIR OUT_DIR [--label TEXT]")
    build, out = args
    game = {name: read(os.path.join(build, name)) for name in GAME}
    game["artworker.js"] = read(os.path.join(HERE, "artworker.js"))
    game["artworker.wasm"] = read(os.path.join(build, "artworker.wasm"))
    files = GAME + ART
    icons = {name: read(os.path.join(HERE, "icons", name)) for name in ICONS}
    shell = fill(read(os.path.join(HERE, "shell.html")).decode("utf-8").replace(
        "{{{ LABEL }}}", json.dumps(label).replace("<", "\\u003c")),
        {"WORDS": page_words(os.path.join(ROOT, "assets", "lang"))}, "web/shell.html")
    shell = lean_scripts(shell)
    worker = read(os.path.join(HERE, "sw.js")).decode("utf-8")
    man = (json.dumps(manifest(), indent=1) + "\n").encode("utf-8")

    digest = hashlib.sha256()
    for part in [shell.encode(), worker.encode(), man] + [game[n] for n in files] + [icons[n] for n in ICONS]:
        digest.update(hashlib.sha256(part).digest())
    build_hash = digest.hexdigest()[:12]
    names = {n: "%s-%s%s" % (os.path.splitext(n)[0], build_hash, os.path.splitext(n)[1]) for n in files}

    page = fill(shell, {
        "BUILD": build_hash,
        # emscripten asks for its wasm and data by their plain names.
        "FILES": json.dumps({n: names[n] for n in files if n != "carwash.js"}),
        "SCRIPT": '<script async src="%s"></script>' % names["carwash.js"],
    }, "web/shell.html").encode("utf-8")
    published = ["index.html", "manifest.webmanifest"] + [names[n] for n in files] + list(ICONS)
    sw = fill(worker, {"BUILD": build_hash, "FILES": json.dumps(published)}, "web/sw.js").encode("utf-8")

    os.makedirs(out, exist_ok=True)
    for n in files:
        write(os.path.join(out, names[n]), game[n])
    for n in ICONS:
        write(os.path.join(out, n), icons[n])
    write(os.path.join(out, "manifest.webmanifest"), man)
    write(os.path.join(out, "sw.js"), sw)
    write(os.path.join(out, "index.html"), page)
    keep = set(published) | {"sw.js"}
    for name in os.listdir(out):
        if name not in keep:
            path = os.path.join(out, name)
            if os.path.isdir(path):
                sys.exit("publish: %s holds a folder (%s) that is not the page's: remove it" % (out, name))
            os.unlink(path)
    print("publish: %s, build %s" % (out, build_hash))


if __name__ == "__main__":
    main()
