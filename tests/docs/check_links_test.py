#!/usr/bin/env python3
"""The docs' link check (tests/docs/check_links.py) finds a link to a missing page or picture and
a #fragment that names no heading, and lets through what leads somewhere: pages, pictures,
headings of the same or another page, web addresses.

    python3 tests/docs/check_links_test.py
"""
import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_links  # noqa: E402


class DeadLinks(unittest.TestCase):
    def test_each_dead_link_is_named_with_its_page_and_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            repo = pathlib.Path(tmp)
            (repo / "docs" / "screenshots").mkdir(parents=True)
            (repo / "docs" / "screenshots" / "a.png").write_bytes(b"png")
            (repo / "docs" / "ads.md").write_text("# Ads\n\n## Failure rules\n")
            (repo / "README.md").write_text(
                "# Game\n"
                "[ads](docs/ads.md) [rules](docs/ads.md#failure-rules) ![a](docs/screenshots/a.png)\n"
                "[web](https://example.com/x.md) [here](#game)\n"
                "[gone](docs/gone.md) ![b](docs/screenshots/b.png)\n"
                "[no heading](docs/ads.md#rules) [nor here](#nothing)\n")
            self.assertEqual(list(check_links.dead_links(repo)), [
                "README.md:4: docs/gone.md: no such file",
                "README.md:4: docs/screenshots/b.png: no such file",
                "README.md:5: docs/ads.md#rules: no such heading",
                "README.md:5: #nothing: no such heading",
            ])

    def test_headings_become_fragments_as_a_viewer_makes_them(self):
        cases = [("The `carwash` command", "the-carwash-command"),
                 ("Scenes, art and sounds", "scenes-art-and-sounds"),
                 ("If it does not start", "if-it-does-not-start")]
        for heading, fragment in cases:
            self.assertEqual(check_links.anchor(heading), fragment)


if __name__ == "__main__":
    unittest.main()
