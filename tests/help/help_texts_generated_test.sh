#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The help pages in src/help/help_texts.cpp are generated: the file in the tree
# must be exactly what tools/make_help_texts.py makes of its pages, so that an
# edit by hand (lost at the next run) or a forgotten run shows up.
#
# Usage: help_texts_generated_test.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: help_texts_generated_test.sh SOURCE_DIR}
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 0; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
python3 "$source_dir/tools/make_help_texts.py" "$out" >/dev/null
if ! diff -u "$source_dir/src/help/help_texts.cpp" "$out"; then
  echo "FAIL: src/help/help_texts.cpp differs from what tools/make_help_texts.py generates"
  exit 1
fi
echo "help texts: as generated"
