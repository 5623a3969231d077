#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The include layer check on small trees: it must name each circle between
folders and each include of a layer that is not below, and pass a tree whose
folders include each other one way only, in the declared order."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_include_layers.py")


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return r.returncode, r.stderr


class IncludeLayerCheck(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("one way", {"src/a/x.h": '#include "b/y.h"\n', "src/b/y.h": "\n"}, 0, []),
            ("two folders in a circle",
             {"src/a/x.h": '#include "b/y.h"\n', "src/b/y.h": '#include "a/x.h"\n'}, 1, ["include circle: a -> b -> a"]),
            ("a circle through three folders, found from a .cpp",
             {"src/a/x.cpp": '#include "b/y.h"\n', "src/b/y.h": '#include "c/z.h"\n',
              "src/c/z.h": '  #  include "a/x.h"\n', "src/a/x.h": "\n"}, 1, ["include circle: a -> b -> c -> a"]),
            ("a sub-folder is a node of its own",
             {"src/a/x.h": '#include "a/low/y.h"\n', "src/a/low/y.h": "\n",
              "src/b/z.h": '#include "a/low/y.h"\n'}, 0, []),
            ("a sub-folder that includes its parent back",
             {"src/a/x.h": '#include "a/low/y.h"\n', "src/a/low/y.h": '#include "a/x.h"\n'}, 1, ["include circle: a -> a/low -> a"]),
            ("system includes and missing files are passed over",
             {"src/a/x.h": '#include <b/y.h>\n#include "b/none.h"\n', "src/b/y.h": '#include "a/x.h"\n'}, 0, []),
            ("fuzz targets count too",
             {"fuzz/t.cpp": '#include "a/x.h"\n', "src/a/x.h": "\n"}, 0, []),
            ("two separate circles are both named",
             {"src/a/x.h": '#include "b/y.h"\n', "src/b/y.h": '#include "a/x.h"\n',
              "src/c/x.h": '#include "d/y.h"\n', "src/d/y.h": '#include "c/x.h"\n'}, 1, ["include circle: a -> b -> a", "include circle: c -> d -> c"]),
            ("layers in order: an include of a layer below, direct or through another",
             {"src/CMakeLists.txt": "brevanto_layer(low)\nbrevanto_layer(mid BELOW low)\nbrevanto_layer(top BELOW mid\n  EXTERNAL x)\n",
              "src/low/a.h": "\n", "src/mid/b.h": '#include "low/a.h"\n',
              "src/top/c.h": '#include "mid/b.h"\n#include "low/a.h"\n'}, 0, []),
            ("an include of a layer above fails although no circle forms",
             {"src/CMakeLists.txt": "brevanto_layer(low)\nbrevanto_layer(mid BELOW low)\nbrevanto_layer(top BELOW mid)\n",
              "src/low/a.h": '#include "top/c.h"\n', "src/mid/b.h": "\n", "src/top/c.h": "\n"}, 1,
             ["upward include: low -> top"]),
            ("an include of a side layer that is not named below fails",
             {"src/CMakeLists.txt": "brevanto_layer(low)\nbrevanto_layer(left BELOW low)\nbrevanto_layer(right BELOW low)\n",
              "src/low/a.h": "\n", "src/left/b.h": '#include "right/c.h"\n', "src/right/c.h": "\n"}, 1,
             ["upward include: left -> right"]),
            ("a folder that is no declared layer fails",
             {"src/CMakeLists.txt": "brevanto_layer(low)\n", "src/low/a.h": "\n", "src/low/sub/b.h": "\n"}, 1,
             ["folder low/sub is no layer"]),
            ("a layer that names one declared after it fails",
             {"src/CMakeLists.txt": "brevanto_layer(low BELOW top)\nbrevanto_layer(top)\n",
              "src/low/a.h": "\n", "src/top/b.h": "\n"}, 1, ["layer low names top"]),
        ]
        for name, files, code, expected in cases:
            with self.subTest(name):
                rc, err = run_check(files)
                self.assertEqual(rc, code, err)
                for text in expected:
                    self.assertIn(text, err)


if __name__ == "__main__":
    unittest.main()
