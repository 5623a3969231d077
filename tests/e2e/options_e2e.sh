#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the five programs' command lines. -h answers exactly like --help
# (standard output, exit 0, nothing started), --version names the program, an
# unknown option is refused with exit 2 before anything else happens.
#
# Usage: options_e2e.sh BIN_DIR
set -euo pipefail
bin=$(cd "${1:?usage: options_e2e.sh BIN_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"
for program in brevanto brevanto-setup brevanto-command brevanto-convert brevanto-print; do
  "$bin/$program" --help >"$work/long" 2>"$work/long.err" </dev/null || fail "$program --help: exit $?"
  "$bin/$program" -h >"$work/short" 2>"$work/short.err" </dev/null || fail "$program -h: exit $?"
  grep -q "^Aufruf: $program" "$work/long" || fail "$program --help shows no usage: $(head -1 "$work/long")"
  cmp -s "$work/long" "$work/short" || fail "$program -h differs from --help"
  [ ! -s "$work/short.err" ] || fail "$program -h wrote to standard error: $(cat "$work/short.err")"
  out=$("$bin/$program" --version </dev/null) || fail "$program --version: exit $?"
  [[ "$out" =~ ^$program\ [0-9] ]] || fail "$program --version says: $out"
  rc=0
  "$bin/$program" --gibt-es-nicht >/dev/null 2>"$work/err" </dev/null || rc=$?
  [ "$rc" -eq 2 ] || fail "$program --gibt-es-nicht: exit $rc"
  grep -q -- "--gibt-es-nicht" "$work/err" || fail "$program does not name the unknown option: $(cat "$work/err")"
done
# Nothing was created on the way: -h did not start brevanto or brevanto-setup.
[ -z "$(ls -A "$work" | grep -v -e '^long' -e '^short' -e '^err$')" ] || fail "files appeared: $(ls -A "$work")"
echo "options e2e: all passed"
