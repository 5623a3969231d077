#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end, under strace: which directories the real program lists
# (getdents64), in tmux at 80 x 25.
#
# 1. Drive C: is the home directory, which lies two directories below the
#    test's own, beside 200 others. The program starts in C:\ADRESSEN, the
#    user logs in, opens KUNDEN.QMD from the file manager (F3), leaves the
#    editor, prints a list of it (F8), goes up to C:\ in the file manager, and
#    ends with Alt+X. No directory above the drive's root is ever listed.
# 2. Drive C: is "/" (the home directory lies elsewhere), the start directory
#    is WORK in a directory of 300 entries. From the start to the login
#    screen and the end, that directory is not listed at all, and no
#    directory more than once.
#
# Usage: dos_paths_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: dos_paths_e2e.sh BIN_DIR}" && pwd)
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux strace python3
if ! strace -f -o /dev/null true 2>/dev/null; then
  echo "skipped: strace cannot trace programs here"
  exit 0
fi

password=geheim
socket="brevanto-paths-e2e-$$"
work=$(mktemp -d)
cleanup() { end_tmux_and_remove "$work"; }
trap cleanup EXIT

# Runs the program under strace in directory $1 with the environment words
# in $2, tracing its listings into $3.
start_traced() {
  # The leak check of a sanitizer build cannot work under ptrace, and would end
  # the traced program with a failure of its own.
  local no_leak_check="ASAN_OPTIONS='${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0'"
  end_tmux_server
  tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$1" \
    "env TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off $no_leak_check $2 strace -f -y -qq -e trace=getdents64 -o '$3' '$bin/brevanto'; echo EXIT=\$?; sleep 30"
  tmx set -sg escape-time 10
}

# The directories a trace shows listed, one line each "COUNT PATH": a
# listing reads its directory until a read gives 0.
listings() {
  python3 - "$1" <<'COUNT'
import collections, re, sys
counts = collections.Counter()
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    m = re.search(r"getdents64\(\d+<(.*)>, .*\) = 0$", line)
    if m:
        counts[m.group(1)] += 1
for path, count in sorted(counts.items()):
    print(count, path)
COUNT
}

echo "1: drive C: below other directories"
outer="$work/outer"
home="$outer/home"
mkdir -p "$home/adressen"
for i in $(seq 200); do mkdir "$outer/benutzer$i"; done
write_address_file "$home/adressen/KUNDEN.QMD"
echo "$password" | "$bin/brevanto-setup" "$home/adressen" >/dev/null
trace="$work/trace-1"
start_traced "$home/adressen" "HOME='$home'" "$trace"
log_in "$password"

key F3
wait_for "Inhaltsverzeichnis"
wait_for "C:\\ADRESSEN"
wait_for "KUNDEN  .QMD"
key Down
key Enter
wait_gone "Inhaltsverzeichnis"
wait_for "Meier"
escape
wait_for "Datei - Manager"

key F8
wait_for "Postleitzahl"
key Down
key Space
key Enter
wait_for "Normaldruck"
key Space
key Enter
wait_gone "Etikettdruck"
wait_gone "Drucke gerade"

key F2
wait_for "Inhaltsverzeichnis"
key Enter  # ".." in the first row
wait_gone "C:\\ADRESSEN"
wait_for "ADRESSEN"
escape
wait_gone "Inhaltsverzeichnis"
key M-x
wait_for "EXIT=0"

listed=$(listings "$trace")
echo "$listed"
grep -qF " $home/adressen" <<<"$listed" || fail "the trace shows no listing of the start directory"
while read -r count path; do
  case "$path" in
    "$home" | "$home"/*) ;;
    *) fail "listed $count times above the drive's root: $path" ;;
  esac
done <<<"$listed"

echo "2: drive C: is /, the start directory among 300 others"
parent="$work/p"
mkdir -p "$parent/work" "$work/elsewhere"
for i in $(seq 299); do mkdir "$parent/benutzer$i"; done
echo "$password" | "$bin/brevanto-setup" "$parent/work" >/dev/null
trace="$work/trace-2"
start_traced "$parent/work" "HOME='$work/elsewhere'" "$trace"
log_in "$password"
key M-x
wait_for "EXIT=0"

listed=$(listings "$trace")
echo "$listed"
while read -r count path; do
  if [ "$path" = "$parent" ]; then fail "listed the start directory's parent of 300 entries ($count times)"; fi
  if [ -n "$path" ] && [ "$count" -gt 1 ]; then fail "listed $count times: $path"; fi
done <<<"$listed"
echo "ok"
