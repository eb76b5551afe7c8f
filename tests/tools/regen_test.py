#!/usr/bin/env python3
"""The generator check (tools/regen.py --check) finds every kind of drift: a committed file that
differs from what its generator writes, a file written but not committed, a committed file that
no generator writes any more, a generator that fails, a generator missing from its list. The
small cases run made-up generators in a fixture tree; one case changes a real generator in a
copy of the whole tree and expects exactly the pictures it draws to be reported.

    python3 tests/tools/regen_test.py
"""
import os
import shutil
import sys
import tempfile
import textwrap
import unittest
from unittest import mock

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import regen  # noqa: E402

# A made-up generator: writes `files` (path under assets/ -> text) next to its own tools/ folder.
GENERATOR = textwrap.dedent("""\
    import os
    ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for rel, text in {files!r}.items():
        os.makedirs(os.path.dirname(os.path.join(ROOT, "assets", rel)), exist_ok=True)
        with open(os.path.join(ROOT, "assets", rel), "w") as f:
            f.write(text)
    {tail}
    """)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class FixtureTree(unittest.TestCase):
    """Two made-up generators (art and a scene) and their committed output."""

    def setUp(self):
        for name, value in (("GENERATORS", ["make_pic.py", "make_scene.py"]), ("NOT_GENERATORS", {})):
            patcher = mock.patch.object(regen, name, value)
            patcher.start()
            self.addCleanup(patcher.stop)
        self.make_tree()

    def make_tree(self):
        self.root = tempfile.mkdtemp(prefix="regen_test_")
        self.addCleanup(shutil.rmtree, self.root)
        self.generator("make_pic.py", {"art/pic.svg": "<svg/>\n"})
        self.generator("make_scene.py", {"scenes/S.json": "{}\n"})
        write(os.path.join(self.root, "assets", "art", "pic.svg"), "<svg/>\n")
        write(os.path.join(self.root, "assets", "scenes", "S.json"), "{}\n")
        write(os.path.join(self.root, "assets", "scenes", "Demo.json"), "{}\n")  # hand-written
        write(os.path.join(self.root, "assets", "fonts", "f.ttf"), "not ours to check\n")

    def generator(self, name, files, tail=""):
        write(os.path.join(self.root, "tools", name), GENERATOR.format(files=files, tail=tail))

    def test_drift_of_each_kind_is_reported_by_file(self):
        cases = [
            ("nothing changed", lambda: None, []),
            ("a generator draws differently",
             lambda: self.generator("make_pic.py", {"art/pic.svg": "<svg></svg>\n"}),
             ["assets/art/pic.svg: differs from what its generator writes"]),
            ("a committed file edited by hand",
             lambda: write(os.path.join(self.root, "assets", "scenes", "S.json"), '{"x": 1}\n'),
             ["assets/scenes/S.json: differs from what its generator writes"]),
            ("a new file not committed",
             lambda: self.generator("make_pic.py", {"art/pic.svg": "<svg/>\n", "art/new.svg": "<svg/>\n"}),
             ["assets/art/new.svg: written by a generator but not committed"]),
            ("a file no generator writes any more",
             lambda: self.generator("make_pic.py", {}),
             ["assets/art/pic.svg: committed but no generator writes it"]),
            ("a generator missing from the list",
             lambda: self.generator("make_other.py", {}),
             ["tools/make_other.py: a generator missing from tools/regen.py's list"]),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                self.make_tree()
                change()
                self.assertEqual(regen.check(self.root), expected)

    def test_a_failing_generator_is_named_with_its_error(self):
        self.generator("make_scene.py", {}, tail='raise SystemExit("cannot find the art")')
        problems = regen.check(self.root)
        self.assertIn("make_scene.py failed (exit 1): cannot find the art", problems)
        self.assertIn("assets/scenes/S.json: committed but no generator writes it", problems)

    def test_the_check_writes_nothing_into_the_checked_tree(self):
        self.generator("make_pic.py", {"art/pic.svg": "<svg>changed</svg>\n"})
        regen.check(self.root)
        with open(os.path.join(self.root, "assets", "art", "pic.svg")) as f:
            self.assertEqual(f.read(), "<svg/>\n")


@unittest.skipUnless(shutil.which("oggenc"), "the sounds need oggenc (vorbis-tools)")
class RealTree(unittest.TestCase):
    def test_a_changed_picture_generator_is_reported_by_its_file_and_nothing_else(self):
        with tempfile.TemporaryDirectory(prefix="regen_real_") as root:
            shutil.copytree(os.path.join(ROOT, "tools"), os.path.join(root, "tools"),
                            ignore=shutil.ignore_patterns("__pycache__"))
            shutil.copytree(os.path.join(ROOT, "assets"), os.path.join(root, "assets"))
            ui = os.path.join(root, "tools", "art", "ui.py")
            with open(ui) as f:
                text = f.read()
            self.assertIn('def lock_svg():', text)
            # The lock's picture alone: nothing else may be reported.
            text = text.replace('def lock_svg():', 'def lock_svg():\n    return document(8, 8, [])\n\n\ndef _old_lock():')
            with open(ui, "w") as f:
                f.write(text)
            self.assertEqual(regen.check(root), ["assets/art/ui/lock.svg: differs from what its generator writes"])


if __name__ == "__main__":
    unittest.main()
