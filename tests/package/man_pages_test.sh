#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every program has a man page, and every page formats without a warning from
# groff and has a NAME line that man-db's index (lexgrog) can read.
#
# Usage: man_pages_test.sh SOURCE_DIR PROGRAM...
set -euo pipefail
source_dir=${1:?usage: man_pages_test.sh SOURCE_DIR PROGRAM...}
shift
for command in man lexgrog; do
  command -v "$command" >/dev/null || { echo "skipped: $command is not installed"; exit 0; }
done
status=0
for name in "$@"; do
  [ -f "$source_dir/man/$name.1" ] || { echo "FAIL: $name has no man page man/$name.1"; status=1; }
done
for page in "$source_dir"/man/*.1; do
  name=$(basename "$page" .1)
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "FAIL: $page: $warnings"; status=1; }
  whatis=$(lexgrog "$page") || { echo "FAIL: lexgrog cannot read $page: $whatis"; status=1; continue; }
  grep -qF "\"$name - " <<<"$whatis" || { echo "FAIL: $page names itself wrongly: $whatis"; status=1; }
  # The page speaks of the program's own --help and --version.
  for option in --help --version; do
    LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | grep -qF -- "$option" ||
      { echo "FAIL: $page does not describe $option"; status=1; }
  done
done
[ "$status" -eq 0 ] && echo "man pages: all checked"
exit "$status"
