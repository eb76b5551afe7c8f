#!/usr/bin/env python3
"""The web page's own words: web/publish.py puts every catalogue's "page." words into the page's
script, as the catalogues hold them (quotes, "<" and ";" kept safe), and the page's words are the
same keys in every language.

    python3 tests/web/check_page_words.py    # exits 1 with the faults found
"""

import json
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "web"))
import publish  # noqa: E402
from publish import catalogue  # noqa: E402


def expected(lang_dir):
    out = {}
    for name in sorted(os.listdir(lang_dir)):
        if name.endswith(".lang"):
            with open(os.path.join(lang_dir, name), encoding="utf-8") as f:
                entries = catalogue.parse(f.read(), name)
            out[name[:-5]] = {k: v for k, (v, _) in entries.items() if k.startswith("page.")}
    return out


def main():
    faults = []
    lang = os.path.join(ROOT, "assets", "lang")
    words = publish.page_words(lang)
    got, want = json.loads(words), expected(lang)
    for code in sorted(set(got) | set(want)):
        if got.get(code) != want.get(code):
            faults.append("%s: the page's words %r are not the catalogue's %r" % (code, got.get(code), want.get(code)))
        elif sorted(want[code]) != sorted(want["en"]):
            faults.append("%s: page words %s differ from English's" % (code, sorted(set(want[code]) ^ set(want["en"]))))
    # Every word the page asks for is there.
    with open(os.path.join(ROOT, "web", "shell.html"), encoding="utf-8") as f:
        shell = f.read()
    asked = set(re.findall(r"""(?:say\(|fail\(|data-words(?:-label)?=)['"](page\.[a-z0-9._-]+)['"]""", shell))
    if not asked:
        faults.append("the page asks for no words: the check has gone blind")
    for key in sorted(asked - set(want["en"])):
        faults.append("the page asks for %s, which English lacks" % key)
    for key in sorted(set(want["en"]) - asked):
        faults.append("English has %s, which the page never shows" % key)
    page = publish.fill(shell, {"WORDS": words}, "web/shell.html")
    script = page[page.index("<script>") + 8:page.rindex("</script>")]
    if "</script" in script:
        faults.append("the words end the page's script")

    # Awkward words: quotes, a backslash, a semicolon, markup, a line break escape.
    tmp = tempfile.mkdtemp(prefix="carwash_page_words_")
    try:
        with open(os.path.join(tmp, "en.lang"), "w", encoding="utf-8") as f:
            f.write('#: a note\npage.tap_to_play = Tap "here"; then </script><b>play</b> \\\\ now\\nplease\n'
                    'notice.title = Not for the page\n')
        words = publish.page_words(tmp)
        if "<" in words:
            faults.append("a '<' reached the page's script: %s" % words)
        got = json.loads(words)
        want = {"en": {"page.tap_to_play": 'Tap "here"; then </script><b>play</b> \\ now\nplease'}}
        if got != want:
            faults.append("awkward words came out as %r, not %r" % (got, want))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
