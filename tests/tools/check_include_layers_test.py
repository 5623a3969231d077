#!/usr/bin/env python3
"""The include layer check on small trees: it must name each circle between
folders and pass a tree whose folders include each other one way only."""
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
             {"src/a/x.h": '#include "b/y.h"\n', "src/b/y.h": '#include "a/x.h"\n'}, 1, ["a -> b -> a"]),
            ("a circle through three folders, found from a .cpp",
             {"src/a/x.cpp": '#include "b/y.h"\n', "src/b/y.h": '#include "c/z.h"\n',
              "src/c/z.h": '  #  include "a/x.h"\n', "src/a/x.h": "\n"}, 1, ["a -> b -> c -> a"]),
            ("a sub-folder is a node of its own",
             {"src/a/x.h": '#include "a/low/y.h"\n', "src/a/low/y.h": "\n",
              "src/b/z.h": '#include "a/low/y.h"\n'}, 0, []),
            ("a sub-folder that includes its parent back",
             {"src/a/x.h": '#include "a/low/y.h"\n', "src/a/low/y.h": '#include "a/x.h"\n'}, 1, ["a -> a/low -> a"]),
            ("system includes and missing files are passed over",
             {"src/a/x.h": '#include <b/y.h>\n#include "b/none.h"\n', "src/b/y.h": '#include "a/x.h"\n'}, 0, []),
            ("fuzz targets count too",
             {"fuzz/t.cpp": '#include "a/x.h"\n', "src/a/x.h": "\n"}, 0, []),
            ("two separate circles are both named",
             {"src/a/x.h": '#include "b/y.h"\n', "src/b/y.h": '#include "a/x.h"\n',
              "src/c/x.h": '#include "d/y.h"\n', "src/d/y.h": '#include "c/x.h"\n'}, 1, ["a -> b -> a", "c -> d -> c"]),
        ]
        for name, files, code, circles in cases:
            with self.subTest(name):
                rc, err = run_check(files)
                self.assertEqual(rc, code, err)
                for circle in circles:
                    self.assertIn("include circle: " + circle, err)


if __name__ == "__main__":
    unittest.main()
