#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails naming every file of the checkout that does not carry the licence line
`SPDX-License-Identifier: GPL-3.0-or-later` as a comment near its top.

The files are those git knows (and new ones it does not ignore). Each kind of
file has its comment: `//` in C++, `#` in scripts, CMake and the tool settings,
`.\\"` in man pages, `<!-- -->` in Markdown; a file that starts with `#!` is a
script whatever its name. The line must stand in the first three lines (after
a shebang, or a man page's preprocessor line). Data files that cannot hold a
comment are exempt by the explicit patterns below; a file of a kind the check
does not know fails as well, so that a new kind is decided on, not let through.

  tools/check_spdx.py [CHECKOUT]

Exit 0 when every file carries the line, 1 otherwise, 77 when CHECKOUT is no
git checkout (nothing to go by).
"""
import fnmatch
import os
import re
import subprocess
import sys

IDENTIFIER = "SPDX-License-Identifier: GPL-3.0-or-later"
LINES_FROM_TOP = 3

# Files that cannot hold a comment, or must stay byte for byte as they are.
# A pattern's "*" matches across folders.
EXEMPT = [
    "LICENSE",               # the licence text itself
    "fuzz/corpus/*",         # fuzzer inputs, fed to the targets as they are
    "tests/*/fixtures/*",    # files as other programs write them (vCard, CSV)
    "debian/changelog",      # its format has no comments
    "debian/copyright",      # names the licence of every file itself
    "debian/source/format",  # one word, read as it is
    "*.json",                # JSON has no comments
]

# Patterns of names (matched against the file's base name and its path) and
# the comment each kind writes the line in.
CPP = ("//", "")
HASH = ("#", "")
ROFF = ('.\\"', "")
HTML = ("<!--", "-->")
KINDS = [
    (("*.h", "*.hpp", "*.cpp", "*.cc"), CPP),
    (("*.py", "*.sh", "*.cmake", "CMakeLists.txt", ".clang-format", ".clang-tidy", ".gitignore", "*.yml",
      "*.yaml", "completion/*", "debian/control", "debian/rules", "debian/*.lintian-overrides", "debian/*.install",
      "debian/*.links", "debian/*.docs"), HASH),
    (("*.[1-9]",), ROFF),
    (("*.md",), HTML),
]


def comment_of(path, first_line):
    name = os.path.basename(path)
    for patterns, comment in KINDS:
        if any(fnmatch.fnmatchcase(name, p) or fnmatch.fnmatchcase(path, p) for p in patterns):
            return comment
    if first_line.startswith("#!"):
        return HASH
    return None


def carries_line(lines, comment):
    opening, closing = comment
    wanted = re.compile(r"\s*" + re.escape(opening) + r"\s*" + re.escape(IDENTIFIER) +
                        (r"\s*" + re.escape(closing) if closing else "") + r"\s*$")
    return any(wanted.fullmatch(line) for line in lines[:LINES_FROM_TOP])


def checked_files(root):
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, check=True).stdout
    paths = sorted(set(p.decode("utf-8", "surrogateescape") for p in listed.split(b"\0") if p))
    # A file deleted but not yet committed is gone: nothing to check.
    return [p for p in paths if os.path.isfile(os.path.join(root, p)) and not os.path.islink(os.path.join(root, p))]


def problems(root):
    found = []
    for path in checked_files(root):
        if any(fnmatch.fnmatchcase(path, p) for p in EXEMPT):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = [f.readline().rstrip("\n") for _ in range(LINES_FROM_TOP)]
        comment = comment_of(path, lines[0])
        if comment is None:
            found.append(f"{path}: a kind of file the check does not know (give it its comment or exempt it)")
        elif not carries_line(lines, comment):
            found.append(f"{path}: no '{comment[0]} {IDENTIFIER}{' ' + comment[1] if comment[1] else ''}'"
                         f" in its first {LINES_FROM_TOP} lines")
    return found


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    inside = subprocess.run(["git", "-C", root, "rev-parse", "--is-inside-work-tree"], capture_output=True, text=True)
    if inside.returncode != 0 or inside.stdout.strip() != "true":
        print(f"check_spdx: skipped, {root} is no git checkout")
        return 77
    found = problems(root)
    if found:
        print(f"check_spdx: {len(found)} files without the licence line:", file=sys.stderr)
        for problem in found:
            print(f"  {problem}", file=sys.stderr)
        return 1
    print(f"check_spdx: every file carries '{IDENTIFIER}'")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
