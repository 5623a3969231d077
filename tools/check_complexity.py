#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails naming every function under src/ whose cognitive complexity is over
the limit that .clang-tidy sets (readability-function-cognitive-complexity).

Runs clang-tidy with only that check on every source under src/ that the
compile database of a build folder lists, several files at once; functions in
headers are named once, however many sources include them.

  tools/check_complexity.py [--jobs N] [ROOT [BUILD]]

ROOT is the source tree (default: the one this script lies in), BUILD the
build folder holding compile_commands.json (default: ROOT/build; configure it
with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON). --jobs defaults to $BREVANTO_JOBS or
the number of processors. $CLANG_TIDY names the clang-tidy to run
(default: clang-tidy-14).
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

CHECK = "readability-function-cognitive-complexity"
FINDING = re.compile(r"^(?P<path>.+?):(?P<line>\d+):\d+: warning: function '(?P<function>.+?)' "
                     r"has cognitive complexity of (?P<score>\d+) \(threshold (?P<limit>\d+)\)")


def sources_under_src(root, build):
    """The sources below ROOT/src/ that the compile database lists, sorted."""
    database = os.path.join(build, "compile_commands.json")
    with open(database, encoding="utf-8") as f:
        entries = json.load(f)
    src = os.path.join(os.path.realpath(root), "src") + os.sep
    files = set()
    for entry in entries:
        path = os.path.realpath(os.path.join(entry.get("directory", ""), entry["file"]))
        if path.startswith(src):
            files.add(path)
    return sorted(files)


def run_on(clang_tidy, build, source):
    """clang-tidy's findings on one source: (findings, error text or None)."""
    r = subprocess.run([clang_tidy, "-p", build, "--quiet", "--checks=-*," + CHECK, source],
                       capture_output=True, text=True)
    findings = []
    for line in r.stdout.splitlines():
        m = FINDING.match(line)
        if m:
            findings.append((os.path.realpath(m["path"]), int(m["line"]), m["function"], int(m["score"]),
                             int(m["limit"])))
    error = None if r.returncode == 0 else (r.stderr.strip() or r.stdout.strip() or "exit %d" % r.returncode)
    return findings, error


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=os.path.join(here, ".."))
    parser.add_argument("build", nargs="?")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("BREVANTO_JOBS") or os.cpu_count() or 1))
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    build = os.path.realpath(args.build or os.path.join(root, "build"))
    clang_tidy = os.environ.get("CLANG_TIDY", "clang-tidy-14")
    if not shutil.which(clang_tidy):
        print("check_complexity: %s not found (scripts/install-deps installs it)" % clang_tidy, file=sys.stderr)
        return 2
    try:
        sources = sources_under_src(root, build)
    except OSError as e:
        print("check_complexity: no compile database in %s (%s)" % (build, e.strerror), file=sys.stderr)
        return 2
    if not sources:
        print("check_complexity: the compile database of %s lists no source under %s/src" % (build, root),
              file=sys.stderr)
        return 2

    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda source: run_on(clang_tidy, build, source), sources))

    findings = sorted({finding for found, _ in results for finding in found})
    errors = [(source, error) for source, (_, error) in zip(sources, results) if error]
    for source, error in errors:
        print("clang-tidy failed on %s:\n%s" % (os.path.relpath(source, root), error), file=sys.stderr)
    for path, line, function, score, limit in findings:
        print("%s:%d: function '%s' has cognitive complexity %d, over the limit of %d"
              % (os.path.relpath(path, root), line, function, score, limit), file=sys.stderr)
    if findings:
        print("%d function(s) over the cognitive-complexity limit: split them into named steps"
              % len(findings), file=sys.stderr)
    if findings or errors:
        return 1
    print("cognitive complexity: every function in %d sources within the limit" % len(sources))
    return 0


if __name__ == "__main__":
    sys.exit(main())
