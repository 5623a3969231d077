#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program in tmux at 80 x 25. It shows the main screen,
# opens every menu with Alt+D/B/R/P and the cursor keys, moves the highlight,
# proves function keys, Home/End/Ins and typed umlauts in the notepad, and ends
# with Alt+Q: the farewell text shows and the exit code is 0. Runs under
# TERM=tmux-256color and TERM=xterm-256color (whose terminfo lacks the
# sequences tmux sends for Home and End). Then SIGTERM and SIGHUP: the terminal
# is given back (main screen, cursor, line mode) and the exit code is not 0.
#
# Usage: main_menu_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: main_menu_e2e.sh BIN_DIR}" && pwd)
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux

password=geheim
socket="brevanto-e2e-$$"
work=$(mktemp -d)
scratch=$(mktemp -d)
cleanup() { end_tmux_and_remove "$work" "$scratch"; }
trap cleanup EXIT

screen_with_colours() { tmx capture-pane -p -N -e -t S; }


# Waits until a tmux format (cursor position, cursor flag) has the value.
wait_format() {
  local format=$1 expected=$2 value=
  for _ in $(seq 100); do
    value=$(tmx display -p -t S "$format")
    [ "$value" = "$expected" ] && return 0
    sleep 0.1
  done
  fail "$format is $value, expected $expected"
}

# True when the item text on the screen stands in yellow (palette 227) on
# black (palette 16): the highlighted menu item.
highlighted() {
  screen_with_colours | grep -qP -- "\\e\\[48;5;16m(\\e\\[[0-9;]*m)* ?\\Q$1\\E|\\e\\[38;5;227m\\e\\[48;5;16m\\Q$1\\E"
}
wait_highlighted() {
  for _ in $(seq 100); do
    highlighted "$1" && return 0
    sleep 0.1
  done
  fail "not highlighted: $1"
}

# Runs the program, then tells how it ended and whether the terminal is back in
# line mode.
runner="$scratch/run.sh"
cat >"$runner" <<'RUNNER'
"$1"
echo "EXIT=$?"
echo "MODES=$(stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e -icanon)"
sleep 30
RUNNER

start_program() {
  local term=$1
  rm -rf "$work"/* "$work"/.[!.]* 2>/dev/null || true
  # The working directory gets its password file from the companion, once it exists.
  if [ -x "$bin/brevanto-setup" ]; then echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null; fi
  tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$work" \
    "env TERM=$term LANG=C.UTF-8 BREVANTO_SOUND=off sh '$runner' '$bin/brevanto'"
  tmx set -sg escape-time 10
  log_in "$password"
  wait_for "ALT + N = Notizblock"
}

menus_by_alt_and_cursor_keys() {
  # The PC colours on a 256-colour terminal: yellow on blue, the frame.
  screen_with_colours | grep -qF $'\e[38;5;227m' || fail "no yellow (palette 227) on the main screen"
  screen_with_colours | grep -qF $'\e[48;5;19m' || fail "no blue (palette 19) on the main screen"
  # The cursor is parked out of sight beside the open menu.
  wait_format '#{cursor_flag}' 0

  key M-b
  wait_for "Datei editieren"
  wait_gone "Datei - Manager"
  key M-r
  wait_for "Listendruck"
  key M-p
  wait_for "Passwort ändern"
  key M-d
  wait_for "Datensicherung"
  wait_highlighted " Öffnen"

  key Down
  wait_highlighted " Neu Öffnen"
  highlighted " Öffnen           F3" && fail "the first item is still highlighted"
  key Up
  key Up
  wait_highlighted " Rücksicherung"

  key Right
  wait_for "Datei sortieren"
  key Right
  wait_for "Etikettendruck"
  key Right
  wait_for "Änderungsdatum"
  key Right
  wait_for "Programm beenden"
  key Right
  wait_for "Datensicherung"
  key Left
  wait_for "Programm beenden"
  key Down
  wait_highlighted " Hilfe"
}

function_keys_and_the_notepad() {
  # Hot keys of commands that need an open file: the program says none is loaded.
  local hot
  for hot in F10 F6 F8 S-F4; do
    key "$hot"
    wait_for "Keine Datei geladen"
    escape
    wait_gone "Keine Datei geladen"
  done

  # The notepad edits with the field editor: typed umlauts, Home, End, Ins.
  key M-n
  wait_for "NOTIZBLOCK"
  wait_format '#{cursor_flag}' 1
  key -l "Grüße aus Köln"
  wait_for "Grüße aus Köln"
  key Home
  wait_format '#{cursor_x},#{cursor_y}' "14,2"
  key End
  wait_format '#{cursor_x},#{cursor_y}' "63,2"
  key IC
  wait_for " INS "
  key IC
  wait_gone " INS "
  escape
  wait_gone "NOTIZBLOCK"
  # The page is kept in CP437: ü is 0x81, ß 0xE1, ö 0x94.
  LC_ALL=C grep -qaP 'Gr\x81\xe1e aus K\x94ln' "$work"/[Nn][Oo][Tt][Ii][Zz].[Bb][Ll][Kk] ||
    fail "the notepad file does not hold the typed text in CP437"
}

# The terminal is as it was: main screen, cursor shown, line mode.
terminal_given_back() {
  wait_format '#{alternate_on}' 0
  wait_format '#{cursor_flag}' 1
  wait_for "MODES=icanon"
}

orderly_exit() {
  key M-q
  wait_for "BREVANTO  wurde ordnungsgemäß beendet"
  wait_for "EXIT=0"
  terminal_given_back
}

ended_by_signal() {
  local signal=$1 code=$2 shell program
  shell=$(tmx display -p -t S '#{pane_pid}')
  program=$(pgrep -P "$shell" -x brevanto) || fail "the program's process is not found"
  kill "-$signal" "$program"
  wait_for "EXIT=$code"
  terminal_given_back
}

for term in tmux-256color xterm-256color; do
  echo "TERM=$term"
  start_program "$term"
  menus_by_alt_and_cursor_keys
  function_keys_and_the_notepad
  orderly_exit
  end_tmux_server
  echo "  passed"
done

for signal in TERM:143 HUP:129; do
  echo "SIG${signal%%:*}"
  start_program tmux-256color
  ended_by_signal "${signal%%:*}" "${signal##*:}"
  end_tmux_server
  echo "  passed"
done
