#!/usr/bin/env python3
"""Every relative link and picture in the README, CONVENTIONS.md and docs/*.md leads somewhere:
the file exists, and a #fragment names one of that page's headings. The pages were split by
topic and link to each other; a page renamed or a heading reworded must not leave a dead link.

    python3 tests/docs/check_links.py [REPO]        exit 1 and one line per dead link
"""
import pathlib
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def anchor(heading):
    """The fragment a Markdown viewer gives a heading: lower case, punctuation dropped, spaces
    to dashes."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(page):
    return {anchor(m.group(1)) for m in re.finditer(r"^#+\s+(.*)$", page.read_text(), re.M)}


def dead_links(repo):
    pages = [repo / "README.md", repo / "CONVENTIONS.md", *sorted((repo / "docs").glob("*.md"))]
    for page in pages:
        if not page.exists():
            continue
        for n, line in enumerate(page.read_text().splitlines(), 1):
            for target in LINK.findall(line):
                if re.match(r"[a-z]+:", target):
                    continue  # a web address: not ours to check offline
                path, _, fragment = target.partition("#")
                dest = (page.parent / path).resolve() if path else page
                where = f"{page.relative_to(repo)}:{n}: {target}"
                if not dest.exists():
                    yield f"{where}: no such file"
                elif fragment and dest.suffix == ".md" and fragment not in anchors(dest):
                    yield f"{where}: no such heading"


def main():
    repo = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2]).resolve()
    dead = list(dead_links(repo))
    for line in dead:
        print(line)
    return 1 if dead else 0


if __name__ == "__main__":
    sys.exit(main())
