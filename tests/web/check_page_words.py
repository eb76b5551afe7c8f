#!/usr/bin/env python3
"""The web page's own words: web/page.cmake puts every catalogue's "page." words into the page's
script, as the catalogues hold them (quotes, a "<" and a ";" kept safe), and the page chooses
among them.

    python3 tests/web/check_page_words.py CMAKE    # exits 1 with the faults found

Writes the page from web/shell.html and a fixture catalogue folder with awkward words, then
reads the WORDS object back as JSON and compares it with what tools/catalogue.py reads.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import catalogue  # noqa: E402


def page_words(cmake, lang_dir, tmp):
    out = os.path.join(tmp, "carwash.html")
    subprocess.run([cmake, "-DSHELL=" + os.path.join(ROOT, "web", "shell.html"), "-DSCRIPT=carwash.js",
                    "-DLANG_DIR=" + lang_dir, "-DOUT=" + out, "-P", os.path.join(ROOT, "web", "page.cmake")],
                   check=True)
    with open(out, encoding="utf-8") as f:
        page = f.read()
    m = re.search(r"const WORDS = (\{.*?\n\});", page, re.S)
    if not m:
        raise SystemExit("the page has no WORDS object")
    if "{{{" in page:
        raise SystemExit("a mark was left in the page")
    script = page[page.index("<script>"):page.index("</script>")]
    if "</script" in script[8:] or "<" in m.group(1):
        raise SystemExit("the words could end the page's script")
    # The words are a script object literal written as JSON (the escapes of both agree).
    return json.loads(m.group(1))


def expected(lang_dir):
    out = {}
    for name in sorted(os.listdir(lang_dir)):
        if name.endswith(".lang"):
            with open(os.path.join(lang_dir, name), encoding="utf-8") as f:
                entries = catalogue.parse(f.read(), name)
            out[name[:-5]] = {k: v for k, (v, _) in entries.items() if k.startswith("page.")}
    return out


def main():
    cmake = sys.argv[1] if len(sys.argv) > 1 else "cmake"
    faults = []
    tmp = tempfile.mkdtemp(prefix="carwash_page_words_")
    try:
        # The shipped catalogues.
        lang = os.path.join(ROOT, "assets", "lang")
        got, want = page_words(cmake, lang, tmp), expected(lang)
        for code in sorted(set(got) | set(want)):
            if got.get(code) != want.get(code):
                faults.append("%s: the page's words %r are not the catalogue's %r" % (code, got.get(code), want.get(code)))
        for code, words in want.items():
            if sorted(words) != sorted(want["en"]):
                faults.append("%s: page words %s differ from English's" % (code, sorted(set(words) ^ set(want["en"]))))
        # Awkward words: quotes, a backslash, a semicolon, markup, a line break escape.
        fixture = os.path.join(tmp, "lang")
        os.makedirs(fixture)
        with open(os.path.join(fixture, "en.lang"), "w", encoding="utf-8") as f:
            f.write('#: a note\npage.tap_to_play = Tap "here"; then <b>play</b> \\\\ now\\nplease\n'
                    'notice.title = Not for the page\n')
        got = page_words(cmake, fixture, tmp)
        want = {"en": {"page.tap_to_play": 'Tap "here"; then <b>play</b> \\ now\nplease'}}
        if got != want:
            faults.append("awkward words came out as %r, not %r" % (got, want))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
