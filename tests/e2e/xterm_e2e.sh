#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program in a real xterm under Xvfb, with xterm's default
# resources, which make Alt+letter send one 8-bit character ("î" for Alt+N)
# unless the program switches the Meta key to Esc and the letter. Keys are
# typed with xdotool as a person types them; the screen is read from xwd
# screenshots (the colour of chosen cells), the rest from the files and the
# exit code the program leaves. Alt+N in the password field lands nothing
# there (the login succeeds), Alt+N in the menu opens the notepad, Alt+E/W/L in
# the notepad's field land nothing, Alt+X ends with exit code 0. Once in a
# UTF-8 xterm, once in a Latin-1 one (de_DE.ISO-8859-1), where typed umlauts
# must reach the notepad too.
#
# Usage: xterm_e2e.sh BIN_DIR   (the last screenshots stay in $BREVANTO_SHOTS when set)
set -euo pipefail

bin=$(cd "${1:?usage: xterm_e2e.sh BIN_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for command in Xvfb xterm xdotool xwd; do
  command -v "$command" >/dev/null 2>&1 || { echo "skipped: $command is not installed"; exit 0; }
done

password=geheim
work=$(mktemp -d)
xvfb_pid= xterm_pid=
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/shot.xwd" ]; then
    /usr/bin/python3 "$here/xwd_image.py" "$work/shot.xwd" png "${BREVANTO_SHOTS:-$work}/xterm-failed.png" || true
    [ -n "${BREVANTO_SHOTS:-}" ] && echo "screenshot: $BREVANTO_SHOTS/xterm-failed.png" >&2
  fi
  exit 1
}

# A display of our own.
display=
for n in $(seq $((100 + $$ % 300)) 499); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
[ -n "$display" ] || fail "no free display"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# The screen of xterm's default font (6 x 13 pixels a cell) starts at (3, 3)
# with -geometry +0+0: the top left pixel of a cell shows its background.
shot() { xwd -root -silent >"$work/shot.xwd"; }
cell_colour() {
  local x=$((3 + ($1 - 1) * 6)) y=$((3 + ($2 - 1) * 13))
  /usr/bin/python3 "$here/xwd_image.py" "$work/shot.xwd" pixel "$x" "$y" | awk '{ printf "%02x%02x%02x", $1, $2, $3 }'
}
# Waits (at most 10 s) until the cell has the background colour (RRGGBB).
wait_cell() {
  local column=$1 row=$2 colour=$3 what=$4 seen=
  for _ in $(seq 50); do
    shot
    seen=$(cell_colour "$column" "$row")
    [ "$seen" = "$colour" ] && return 0
    sleep 0.2
  done
  fail "$what: cell $column,$row is $seen, not $colour"
}
# Waits (at most 10 s) until two pictures of the screen in a row are alike:
# what was typed is drawn. The last one stays in shot.xwd.
wait_still() {
  shot
  for _ in $(seq 50); do
    mv "$work/shot.xwd" "$work/before.xwd"
    shot
    cmp -s "$work/shot.xwd" "$work/before.xwd" && return 0
    sleep 0.2
  done
  fail "the screen does not come to rest"
}
wait_file() {
  for _ in $(seq 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "no $1"
}

readonly blue=0000af green=00af00 grey=a8a8a8

run_in_xterm() {
  local locale=$1 utf8_flag=$2 typed=$3 expected=$4 dir="$work/$1"
  mkdir -p "$dir/home"
  echo "$password" | "$bin/brevanto-setup" "$dir/w" >/dev/null
  # HOME of its own: no ~/.Xresources; the X server has no resources either.
  HOME="$dir/home" LANG="$locale" LC_ALL="$locale" \
    xterm -geometry 80x25+0+0 $utf8_flag -e sh -c \
    "cd '$dir/w' && TERM=xterm-256color BREVANTO_SOUND=off '$bin/brevanto'; echo \$? > '$dir/exit'" \
    >"$dir/xterm.log" 2>&1 &
  xterm_pid=$!
  # The version box (green) over the main screen: the login waits.
  wait_cell 30 9 "$green" "$locale: the login"
  # The keyboard focus follows the pointer: moved onto the window, and
  # waited for until it is there (through a point of its own first, so that
  # it moves even where an earlier run left it).
  xdotool mousemove --sync 199 199
  xdotool mousemove --sync 200 200
  # Alt+N in the password field: with the 8-bit Meta key "î" would land there.
  xdotool key alt+n
  xdotool type --delay 60 "$password"
  xdotool key Return
  # The first menu opens: its title stands in green.
  wait_cell 4 2 "$green" "$locale: the main menu after the login (a wrong password?)"
  xdotool key alt+n
  wait_cell 50 21 "$grey" "$locale: the notepad after Alt+N"
  xdotool type --delay 60 "$typed"
  xdotool key alt+e alt+w alt+l
  xdotool type --delay 60 " ok"
  if [ -n "${BREVANTO_SHOTS:-}" ]; then
    wait_still
    /usr/bin/python3 "$here/xwd_image.py" "$work/shot.xwd" png "$BREVANTO_SHOTS/xterm-$locale.png"
  fi
  xdotool key Escape
  wait_cell 50 21 "$blue" "$locale: the notepad closed"
  # The page as the notepad wrote it: the typed text, nothing of the Alt keys.
  wait_file "$dir/w/NOTIZ.BLK"
  local page
  page=$(head -c 51 "$dir/w/NOTIZ.BLK" | tail -c 50 | sed 's/ *$//')
  [ "$page" = "$expected ok" ] || fail "$locale: the notepad holds: $(printf '%s' "$page" | od -An -c)"
  xdotool key alt+x
  wait_file "$dir/exit"
  [ "$(cat "$dir/exit")" = 0 ] || fail "$locale: Alt+X ended with exit code $(cat "$dir/exit")"
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=
}

run_in_xterm C.UTF-8 -u8 "xterm" "xterm"
if locale -a 2>/dev/null | grep -qix 'de_DE.iso88591'; then
  # ü and ß as the notepad keeps them: CP437 0x81 and 0xE1.
  run_in_xterm de_DE.ISO-8859-1 "" "Grüße" "$(printf 'Gr\201\341e')"
else
  echo "the Latin-1 xterm skipped: no locale de_DE.ISO-8859-1 (scripts/install-deps makes it)"
fi
echo "xterm e2e: all passed"
