#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails naming every C++ file of the checkout that is not laid out as .clang-format says.
# Usage: tools/check_format.sh [CHECKOUT]   (mend with: clang-format-14 -i FILE)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
formatter=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$formatter" ] || { echo "check_format: clang-format is not installed" >&2; exit 1; }
# --dry-run --Werror names each place that would change as "FILE:LINE:COLUMN: error: ...".
report=$(git ls-files -z -- '*.h' '*.cpp' '*.hpp' '*.cc' |
  xargs -0 -n 40 -P "${BREVANTO_JOBS:-$(nproc)}" "$formatter" --style=file --dry-run --Werror 2>&1 || true)
unformatted=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
# Anything else it says (a file it cannot read) fails the check as well.
if [ -n "$report" ]; then
  echo "check_format: not laid out as .clang-format says (clang-format-14 -i FILE):" >&2
  if [ -n "$unformatted" ]; then printf '  %s\n' $unformatted >&2; else printf '%s\n' "$report" >&2; fi
  exit 1
fi
echo "check_format: every C++ file laid out as .clang-format says"
