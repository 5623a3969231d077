#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program in tmux on the terminals people have besides
# xterm. TERM=linux and vt100 have no alternate screen: the orderly exit clears
# the screen (white on black) before its text, no menu stays standing. vt100
# cannot hide its cursor: it is parked in the bottom right corner. TERM=dumb
# cannot place the cursor: refused like an unknown terminal, exit 1. NO_COLOR:
# not one colour on the screen (tmux shows its own return to the default
# colours, 39 and 49, which are no colour).
#
# Usage: terminals_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: terminals_e2e.sh BIN_DIR}" && pwd)
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux

password=geheim
socket_base="brevanto-terminals-e2e-$$"
socket="$socket_base-0"
work=$(mktemp -d)
cleanup() {
  end_tmux_and_remove "$work"
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket_base-"*
}
trap cleanup EXIT
echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null

screen_with_colours() { tmx capture-pane -p -N -e -t S; }

wait_format() {
  local format=$1 expected=$2 value=
  for _ in $(seq 100); do
    value=$(tmx display -p -t S "$format")
    [ "$value" = "$expected" ] && return 0
    sleep 0.1
  done
  fail "$format is $value, expected $expected"
}

# The orderly exit from the main menu; the screen then holds the exit text alone.
exit_cleared() {
  local term=$1 screen
  key M-x
  wait_for "EXIT=0"
  screen=$(screen_text)
  grep -qF "      BREVANTO  wurde ordnungsgemäß beendet" <<<"$screen" || fail "$term: no exit text"
  ! grep -qF "Datei - Manager" <<<"$screen" || fail "$term: the main screen stands beside the exit text"
  ! grep -qF "Notizblock" <<<"$screen" || fail "$term: the main screen stands beside the exit text"
  [ "$(grep -c . <<<"$screen")" -eq 2 ] || fail "$term: more than the exit text and the exit code"
  # Nothing blue is left: the cleared screen is black.
  ! screen_with_colours | grep -qE $'\e\\[(44|48;5;19|48;5;4)m' || fail "$term: blue left on the screen"
}

for term in linux vt100; do
  start_session "$work" "TERM=$term '$bin/brevanto'"
  log_in "$password"
  wait_for "ALT + N = Notizblock"
  if [ "$term" = vt100 ]; then
    # No civis: the cursor stands in the bottom right corner while a menu is open.
    wait_format '#{cursor_x},#{cursor_y}' "79,24"
    key M-b
    wait_for "Datei editieren"
    wait_format '#{cursor_x},#{cursor_y}' "79,24"
  fi
  exit_cleared "$term"
done

# A terminal that cannot place the cursor.
start_session "$work" "TERM=dumb '$bin/brevanto'"
wait_for "EXIT=1"
screen_text | grep -qF "brevanto: Unbekannter Terminaltyp: TERM ist nicht oder falsch gesetzt." ||
  fail "TERM=dumb: not refused like an unknown terminal"

# NO_COLOR: the monochrome look, no colour at all.
start_session "$work" "NO_COLOR=1 '$bin/brevanto'"
log_in "$password"
wait_for "ALT + N = Notizblock"
key M-b
wait_for "Datei editieren"
screen_with_colours | grep -qE $'\e\\[[0-9;]*7[;m]' || fail "NO_COLOR: no reverse video for the menus"
! screen_with_colours | grep -qE $'\e\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m' ||
  fail "NO_COLOR: colours on the screen"
key M-x
wait_for "EXIT=0"
echo "terminals e2e: all passed"
