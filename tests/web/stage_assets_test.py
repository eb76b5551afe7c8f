#!/usr/bin/env python3
"""What the web page packs (web/stage_assets.py): its JSON without white space reads as the same
values as the source, token for token (every shipped scene included); the packer's argument file
lists every staged file once, in the order of their paths, quoted; a second run over unchanged
assets rewrites nothing; a file that is not JSON after all goes as it is.

    python3 tests/web/stage_assets_test.py
"""
import json
import os
import shlex
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "web"))
import stage_assets  # noqa: E402


class WithoutSpace(unittest.TestCase):
    def test_only_the_space_between_tokens_goes(self):
        cases = [
            ('{ "a" : 1 ,\n\t"b" : [ 1.50 , -2e3 ] }', '{"a":1,"b":[1.50,-2e3]}'),
            ('[ "in a string: spaces,\\ttabs" ]', '["in a string: spaces,\\ttabs"]'),
            ('{ "quote \\" inside" : " x " }', '{"quote \\" inside":" x "}'),
            ('{ "ends in a backslash\\\\" : " y " }', '{"ends in a backslash\\\\":" y "}'),
            ('{\r\n  "ü ñ 字" : "  "\r\n}', '{"ü ñ 字":"  "}'),
            ('  true ', 'true'),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                self.assertEqual(stage_assets.without_space(text), want)
                self.assertEqual(json.loads(want), json.loads(text))

    def test_every_shipped_json_file_reads_the_same(self):
        for folder, _, files in os.walk(os.path.join(ROOT, "assets")):
            for name in files:
                if name.endswith(".json"):
                    with self.subTest(name=name), open(os.path.join(folder, name), encoding="utf-8") as f:
                        text = f.read()
                        small = stage_assets.without_space(text)
                        self.assertEqual(json.loads(small), json.loads(text))
                        self.assertLess(len(small), len(text))


class Staging(unittest.TestCase):
    def test_a_staged_tree_and_its_packing_order(self):
        with tempfile.TemporaryDirectory() as tmp:
            src, out = os.path.join(tmp, "assets"), os.path.join(tmp, "stage")
            files = {
                "scenes/B.json": '{ "name" : "B",\n  "list" : [ 1, 2 ] }\n',
                "scenes/A.json": '{ "name" : "A" }',
                "scenes/broken.json": '{ "name" : ',
                "art/a b.svg": '<svg width="1" height="1"/>\n',
                "audio/x.ogg": "OggS",
                "ASSETS.md": "notes for developers",
            }
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
                with open(os.path.join(src, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            sys.argv = ["stage_assets.py", src, out]
            stage_assets.main()
            read = lambda rel: open(os.path.join(out, rel), encoding="utf-8").read()
            self.assertEqual(read("scenes/B.json"), '{"name":"B","list":[1,2]}')
            self.assertEqual(read("scenes/broken.json"), files["scenes/broken.json"])
            self.assertEqual(read("art/a b.svg"), files["art/a b.svg"])
            self.assertFalse(os.path.exists(os.path.join(out, "ASSETS.md")))
            with open(out + ".files", encoding="utf-8") as f:
                args = shlex.split(f.read())
            packed = [args[i + 1] for i in range(0, len(args), 2) if args[i] == "--preload-file"]
            self.assertEqual(len(packed) * 2, len(args))
            self.assertEqual(packed, ["%s@/assets/%s" % (os.path.join(out, rel), rel) for rel in
                                      ["art/a b.svg", "audio/x.ogg", "scenes/A.json", "scenes/B.json", "scenes/broken.json"]])

            # Nothing unchanged is written again, so the page's data is not packed again.
            times = {p: os.stat(p).st_mtime_ns for p in [out + ".files"] + [a.split("@")[0] for a in packed]}
            stage_assets.main()
            self.assertEqual({p: os.stat(p).st_mtime_ns for p in times}, times)


if __name__ == "__main__":
    unittest.main()
