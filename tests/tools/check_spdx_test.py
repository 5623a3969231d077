#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The licence line check on small git checkouts: it must name each file that
lacks the line in its own kind of comment near its top, pass the exempt data
files and files git ignores, and fail a kind of file it does not know."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_spdx.py")
LINE = "SPDX-License-Identifier: GPL-3.0-or-later"


def run_check(files, ignored=()):
    """Runs the check on a git checkout of the files (path: text); those named
    in `ignored` are listed in .gitignore. Returns (exit code, the files named)."""
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["git", "init", "-q", root], check=True)
        files = dict(files)
        if ignored:
            files[".gitignore"] = f"# {LINE}\n" + "".join(p + "\n" for p in ignored)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        # Some files committed, the rest new: the check looks at both.
        committed = sorted(files)[: len(files) // 2]
        if committed:
            subprocess.run(["git", "-C", root, "add", "--", *committed], check=True)
        r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        named = sorted(line.split(":")[0].strip() for line in r.stderr.splitlines()[1:])
        return r.returncode, named


class LicenceLineCheck(unittest.TestCase):
    def test_cases(self):
        good = {
            "src/a.cpp": f"// {LINE}\n#include <x>\n",
            "src/a.h": f"// {LINE}\n// What a is.\n#pragma once\n",
            "tools/t.py": f"#!/usr/bin/env python3\n# {LINE}\n\"\"\"Doc.\"\"\"\n",
            "scripts/run": f"#!/usr/bin/env bash\n# {LINE}\nexit 0\n",
            "CMakeLists.txt": f"# {LINE}\nproject(x)\n",
            "cmake/x.cmake": f"# {LINE}\n",
            ".clang-format": f"# {LINE}\nBasedOnStyle: Google\n",
            "man/x.1": f".\\\" {LINE}\n.TH X 1\n",
            "man/y.1": f"'\\\" t\n.\\\" {LINE}\n.TH Y 1\n",
            "README.md": f"<!-- {LINE} -->\n# X\n",
            "completion/x": f"# {LINE}\ncomplete -F _x x\n",
            "debian/rules": f"#!/usr/bin/make -f\n# {LINE}\n",
            "debian/control": f"# {LINE}\nSource: x\n",
        }
        exempt = {
            "LICENSE": "GNU GENERAL PUBLIC LICENSE\n",
            "fuzz/corpus/t/seed": "\x00\x01",
            "tests/convert/fixtures/a.vcf": "BEGIN:VCARD\n",
            "debian/changelog": "x (1.0) unstable; urgency=medium\n",
            "debian/copyright": "Format: https://example.org\n",
            "debian/source/format": "3.0 (native)\n",
            "data/x.json": "{}\n",
        }
        cases = [
            ("every kind with its line, and the exempt data files", {**good, **exempt}, (), 0, []),
            ("a C++ file without the line", {**good, "src/b.cpp": "#include <x>\n"}, (), 1, ["src/b.cpp"]),
            ("the line in another kind's comment", {"src/b.h": f"# {LINE}\n", "s.sh": f"// {LINE}\n"}, (), 1,
             ["s.sh", "src/b.h"]),
            ("the line too far down", {"src/b.cpp": f"// x\n// y\n// z\n// {LINE}\n"}, (), 1, ["src/b.cpp"]),
            ("another licence", {"src/b.cpp": "// SPDX-License-Identifier: MIT\n"}, (), 1, ["src/b.cpp"]),
            ("an 'or later' left off", {"src/b.cpp": "// SPDX-License-Identifier: GPL-3.0\n"}, (), 1, ["src/b.cpp"]),
            ("the line not as a comment", {"man/x.1": f"{LINE}\n.TH X 1\n", "README.md": f"{LINE}\n"}, (), 1,
             ["README.md", "man/x.1"]),
            ("a script known by its shebang alone", {"tools/run-it": "#!/bin/sh\necho\n"}, (), 1, ["tools/run-it"]),
            ("a kind of file the check does not know", {"notes.txt": f"# {LINE}\n"}, (), 1, ["notes.txt"]),
            ("files git ignores are not looked at", {"build/x.cpp": "int x;\n"}, ("build/",), 0, []),
            ("every file without the line is named",
             {"a.py": "import os\n", "b.sh": "echo\n", "src/c.cpp": "int c;\n"}, (), 1, ["a.py", "b.sh", "src/c.cpp"]),
        ]
        for name, files, ignored, code, named in cases:
            with self.subTest(name):
                self.assertEqual(run_check(files, ignored), (code, named))

    def test_no_checkout(self):
        with tempfile.TemporaryDirectory() as root:
            r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
            self.assertEqual(r.returncode, 77, r.stdout + r.stderr)


if __name__ == "__main__":
    unittest.main()
