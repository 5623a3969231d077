#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: brevanto-setup gives a working directory its password file, from
# standard input and on a terminal (asked twice, nothing echoed), refuses to
# overwrite it without --force and replaces it with --force; then the program,
# started there in tmux, lets the user in with that password in either case,
# and ends after three wrong ones with exit code 0.
#
# Usage: setup_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: setup_e2e.sh BIN_DIR}" && pwd)
setup="$bin/brevanto-setup"
work=$(mktemp -d)
socket_base="brevanto-setup-e2e-$$"
socket="$socket_base-0"
. "$(dirname "$0")/tmux_helpers.sh"
cleanup() {
  end_tmux_server
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/brevanto-setup-e2e-$$-"*
  rm -rf "$work"
}
trap cleanup EXIT

# Runs the set-up tool with a line on standard input; sets rc, out, err.
run_setup() {
  local line=$1
  shift
  set +e
  out=$(printf '%s\n' "$line" | "$setup" "$@" 2>"$work/err")
  rc=$?
  set -e
  err=$(cat "$work/err")
}

mode_of() { stat -c %a "$1"; }

# --- standard input -------------------------------------------------------
dir="$work/neu/arbeit"
run_setup geheim "$dir"
[ "$rc" -eq 0 ] || fail "set-up from standard input: exit $rc, $err"
file="$dir/BREVANTO.CFG"
[ -f "$file" ] || fail "no password file: $(ls -la "$dir")"
[ "$(stat -c %s "$file")" -eq 256 ] || fail "the password file is not one record of 256 bytes"
[ "$(mode_of "$file")" = 600 ] || fail "mode $(mode_of "$file"), not 600"
[ "$(head -c 1 "$file")" = A ] || fail "the record does not start with the digest marker"
grep -qai geheim "$file" && fail "the password stands in the file"
grep -qF "$file" <<<"$out" || fail "the tool does not say where the file went: $out"
[ "$(ls -A "$dir")" = BREVANTO.CFG ] || fail "more than the password file: $(ls -A "$dir")"
cp "$file" "$work/first.cfg"

# --- refusal without --force -------------------------------------------------
run_setup anders "$dir"
[ "$rc" -ne 0 ] || fail "overwrote an existing password file without --force"
grep -qF -- "--force" <<<"$err" || fail "the refusal does not mention --force: $err"
cmp -s "$file" "$work/first.cfg" || fail "the refused run changed the file"

# --- bad passwords write nothing ---------------------------------------------
for bad in "zu langes" "neunstell" "a b" "€uro"; do
  run_setup "$bad" "$work/schlecht"
  [ "$rc" -ne 0 ] || fail "took the password '$bad'"
  [ ! -e "$work/schlecht/BREVANTO.CFG" ] || fail "wrote a file for the password '$bad'"
done
set +e
"$setup" "$work/leer" </dev/null 2>/dev/null
rc=$?
"$setup" "$work/a" "$work/b" 2>/dev/null </dev/null
usage_rc=$?
set -e
[ "$rc" -ne 0 ] || fail "empty standard input gave exit 0"
[ "$usage_rc" -eq 2 ] || fail "two directories: exit $usage_rc, not 2"

# --- without a directory: the default working directory -------------------------
home="$work/home"
mkdir -p "$home"
printf 'Heim\n' | env -u BREVANTO_DIR HOME="$home" "$setup" >/dev/null 2>"$work/err" || fail "no directory: $(cat "$work/err")"
[ -f "$home/brevanto/BREVANTO.CFG" ] || fail "no directory: no ~/brevanto/BREVANTO.CFG"
printf 'Benannt\n' | BREVANTO_DIR="$work/benannt" HOME="$home" "$setup" >/dev/null 2>"$work/err" ||
  fail "BREVANTO_DIR: $(cat "$work/err")"
[ -f "$work/benannt/BREVANTO.CFG" ] || fail "BREVANTO_DIR: no password file there"

# --- --force replaces ---------------------------------------------------------
run_setup Zweites --force "$dir"
[ "$rc" -eq 0 ] || fail "--force: exit $rc, $err"
cmp -s "$file" "$work/first.cfg" && fail "--force left the old file"
[ "$(mode_of "$file")" = 600 ] || fail "mode $(mode_of "$file") after --force"
[ "$(ls -A "$dir")" = BREVANTO.CFG ] || fail "more than the password file after --force: $(ls -A "$dir")"

if ! command -v tmux >/dev/null 2>&1; then
  echo "skipped the terminal part: tmux is not installed"
  exit 0
fi

# --- the terminal: asked twice, nothing echoed ---------------------------------
term_dir="$work/terminal"
start_session "$work" "'$setup' '$term_dir'"
wait_for "Neues Passwort"
type_line "eins"
wait_for "wiederholen"
type_line "zwei"
wait_for "verschieden"
wait_for "Neues Passwort"
type_line "Mein"
sleep 0.2
type_line "Mein"
wait_for "EXIT=0"
screen_text | grep -qiE "eins|zwei|mein" && fail "a typed password was echoed"
[ "$(mode_of "$term_dir/BREVANTO.CFG")" = 600 ] || fail "terminal set-up: no owner-only password file"

# --- the program lets the user in ------------------------------------------------
start_session "$term_dir" "'$bin/brevanto'"
wait_for "Bitte Passwort eingeben"
log_in "mEIN"
wait_for "ALT + N = Notizblock"
screen_text | grep -qF "mEIN" && fail "the typed password shows on the screen"
key M-x
wait_for "EXIT=0"

# --- the first start from the home directory reaches the login of ~/brevanto ----
start_session "$home" "env -u BREVANTO_DIR HOME='$home' '$bin/brevanto'"
log_in "heim"
wait_for "ALT + N = Notizblock"
key M-x
wait_for "EXIT=0"
[ -e "$home/BREVANTO.CFG" ] && fail "a password file appeared in the home directory"
# --dir names the working directory.
start_session "$work" "env HOME='$home' '$bin/brevanto' --dir '$work/benannt'"
log_in "benannt"
wait_for "ALT + N = Notizblock"
key M-x
wait_for "EXIT=0"

# --- no password file anywhere: the screen, then where it looked and what to run ---
empty_home="$work/leeres-heim"
mkdir -p "$empty_home/anderswo"
start_session "$empty_home/anderswo" "env -u BREVANTO_DIR HOME='$empty_home' '$bin/brevanto'"
wait_for "Passwortdatei nicht vorhanden"
key x
wait_for "EXIT=0"
screen_text | tr -d '\n' | grep -qF "Keine Passwortdatei BREVANTO.CFG gefunden in: $empty_home/anderswo, $empty_home/brevanto." ||
  fail "the missing password file does not say where it was looked for"
screen_text | grep -qF "Einrichten mit: brevanto-setup" || fail "the missing password file does not say what to run"

# --- three wrong passwords end it with exit code 0 ----------------------------------
start_session "$term_dir" "'$bin/brevanto'"
for attempt in 1 2 3; do
  wait_for "Bitte Passwort eingeben"
  type_line "falsch$attempt"
  wait_for "Falsches Passwort"
  escape
done
wait_for "EXIT=0"
screen_text | grep -qF "Falsches Passwort" && fail "the alert stayed after the end"

echo "setup e2e: all passed"
