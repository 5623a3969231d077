#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The complexity check on a small tree with its own compile database: it must
name each function of src/ over the limit its .clang-tidy sets, a header's
function once however many sources include it, and pass a tree within it."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_complexity.py")

CONFIG = """Checks: '-*,readability-function-cognitive-complexity'
CheckOptions:
  - key: readability-function-cognitive-complexity.Threshold
    value: 10
HeaderFilterRegex: 'src/.*'
"""


def function_of(name, branches, inline=False):
    """A function whose cognitive complexity is `branches` (one plain if each)."""
    body = "".join("  if (x == %d) ++r;\n" % i for i in range(branches))
    return "%sint %s(int x) {\n  int r = 0;\n%s  return r;\n}\n" % ("inline " if inline else "", name, body)


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        build = os.path.join(root, "build")
        os.makedirs(build)
        database = []
        for path, text in dict(files, **{".clang-tidy": CONFIG}).items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
            if path.endswith(".cpp"):
                database.append({"directory": build, "file": full,
                                 "command": "c++ -std=c++20 -I%s/src -c %s" % (root, full)})
        with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(database, f)
        r = subprocess.run([sys.executable, CHECK, "--jobs", "2", root, build], capture_output=True, text=True)
        return r.returncode, r.stderr


class ComplexityCheck(unittest.TestCase):
    def test_cases(self):
        shared = {"src/a/shared.h": function_of("InHeader", 11, inline=True),
                  "src/a/one.cpp": '#include "a/shared.h"\n',
                  "src/b/two.cpp": '#include "a/shared.h"\n'}
        cases = [
            ("at the limit", {"src/a/x.cpp": function_of("AtTheLimit", 10)}, 0, [], []),
            ("one over the limit",
             {"src/a/x.cpp": function_of("AtTheLimit", 10) + function_of("OverIt", 11)}, 1,
             ["src/a/x.cpp:15: function 'OverIt' has cognitive complexity 11, over the limit of 10"], ["AtTheLimit"]),
            ("every one over the limit, in every folder",
             {"src/a/x.cpp": function_of("First", 12), "src/b/c/y.cpp": function_of("Second", 20)}, 1,
             ["'First' has cognitive complexity 12", "'Second' has cognitive complexity 20",
              "2 function(s) over"], []),
            ("a header's function once", shared, 1, ["src/a/shared.h:1: function 'InHeader'", "1 function(s) over"],
             []),
            ("sources outside src/ are not checked",
             {"src/a/x.cpp": function_of("AtTheLimit", 10), "tests/t.cpp": function_of("InATest", 30)}, 0, [],
             ["InATest"]),
            ("a source clang-tidy cannot read fails", {"src/a/x.cpp": "int broken( {\n"}, 1,
             ["clang-tidy failed on src/a/x.cpp"], []),
        ]
        for name, files, code, named, not_named in cases:
            with self.subTest(name):
                rc, err = run_check(files)
                self.assertEqual(rc, code, err)
                for text in named:
                    self.assertIn(text, err)
                for text in not_named:
                    self.assertNotIn(text, err)
                self.assertEqual(err.count("'InHeader'"), 1 if files is shared else 0, err)


if __name__ == "__main__":
    unittest.main()
