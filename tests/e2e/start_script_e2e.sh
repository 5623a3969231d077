#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: scripts/start, the second half of the README's first command, as
# a new user meets it in tmux. In a fresh home the first start makes ~/brevanto
# and asks twice for the password, then the program asks for it at the login;
# later starts go straight to the login, also with only a printer argument and
# with a password file whose name is in mixed case; a named directory gets a
# password file of its own.
#
# Usage: start_script_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: start_script_e2e.sh BIN_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
socket_base="brevanto-start-e2e-$$"
socket="$socket_base-0"
. "$here/tmux_helpers.sh"
cleanup() {
  end_tmux_server
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/brevanto-start-e2e-$$-"*
  rm -rf "$work"
}
trap cleanup EXIT

if ! command -v tmux >/dev/null 2>&1; then
  echo "skipped: tmux is not installed"
  exit 0
fi

# The script in a tree of its own whose build/bin is the binaries under test.
mkdir -p "$work/tree/scripts" "$work/tree/build" "$work/home"
cp "$here/../../scripts/start" "$work/tree/scripts/start"
ln -s "$bin" "$work/tree/build/bin"
start_script="$work/tree/scripts/start"

# Runs scripts/start with the arguments in the empty directory $work/cwd, with
# the test's home.
mkdir -p "$work/cwd"
start() { start_session "$work/cwd" "HOME='$work/home' '$start_script' $*"; }
quit() {
  key M-x
  wait_for "EXIT=0"
}

# --- the first start: ~/brevanto made, the password asked twice ----------------
start
wait_for "Neues Passwort"
screen_text | grep -qF "$work/home/brevanto" || fail "the first start does not name the new working directory"
type_line "Erst1"
wait_for "wiederholen"
type_line "Erst1"
wait_for "Bitte Passwort eingeben"
file="$work/home/brevanto/BREVANTO.CFG"
[ -f "$file" ] || fail "no password file in ~/brevanto: $(ls -la "$work/home")"
[ "$(stat -c %a "$file")" = 600 ] || fail "the password file is not owner-only"
log_in "erst1"
quit
[ -z "$(ls -A "$work/cwd")" ] || fail "the start wrote into the directory it was called from: $(ls -A "$work/cwd")"

# --- later starts: straight to the login ------------------------------------------
for arguments in "" "/L" "/d"; do
  start "$arguments"
  wait_for "Bitte Passwort eingeben"
  screen_text | grep -qF "Neues Passwort" && fail "asked for a new password again ($arguments)"
  log_in "ERST1"
  quit
done
[ -z "$(ls -A "$work/cwd")" ] || fail "a printer argument was taken for a directory: $(ls -A "$work/cwd")"

# --- a password file named in mixed case counts -------------------------------------
mv "$file" "$work/home/brevanto/Brevanto.Cfg"
start
wait_for "Bitte Passwort eingeben"
log_in "erst1"
quit

# --- a named directory gets its own password file -------------------------------------
start "'$work/anders'" /L
wait_for "Neues Passwort"
type_line "Zwei2"
wait_for "wiederholen"
type_line "Zwei2"
wait_for "Bitte Passwort eingeben"
[ -f "$work/anders/BREVANTO.CFG" ] || fail "no password file in the named directory"
log_in "zwei2"
quit

# --- a set-up that fails starts nothing --------------------------------------------------
start "'$work/leer'"
wait_for "Neues Passwort"
for attempt in 1 2 3; do
  type_line "a$attempt"
  wait_for "wiederholen"
  type_line "b$attempt"
  wait_for "verschieden"
done
wait_for "EXIT=1"
screen_text | grep -qF "Bitte Passwort eingeben" && fail "the program started without a password file"
[ ! -e "$work/leer" ] || fail "a failed set-up left a directory behind"

echo "start script e2e: all passed"
