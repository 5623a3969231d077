# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers the end-to-end scripts source: the tmux server of the test (on the
# socket named by $socket), the screen, waits, keys and the login.

tmx() { tmux -L "$socket" "$@"; }

# Ends the test as skipped (exit 0) when one of the commands is not installed.
require_commands() {
  local command
  for command in "$@"; do
    if ! command -v "$command" >/dev/null 2>&1; then
      echo "skipped: $command is not installed"
      exit 0
    fi
  done
}

screen_text() { tmx capture-pane -p -N -t S; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  tmx capture-pane -p -N -t S >&2 || true
  exit 1
}

# Waits (at most 10 s) until the screen shows the text.
wait_for() {
  local text=$1
  for _ in $(seq 100); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "waited in vain for: $text"
}

# Waits (at most 10 s) until the text is gone from the screen.
wait_gone() {
  local text=$1
  for _ in $(seq 100); do
    screen_text | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  fail "still on the screen: $text"
}

# Waits (at most 5 s) until the process is gone, or a zombie that nobody has
# reaped yet; false when it still runs then.
process_ended() {
  local pid=$1
  for _ in $(seq 250); do
    [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = Z ] && return 0
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.02
  done
  return 1
}

# Ends the test's tmux server and waits until its process is gone, so that a
# new-session after it starts a server of its own instead of reaching the one
# that is ending ("server exited unexpectedly").
end_tmux_server() {
  local pid
  pid=$(tmx display-message -p '#{pid}' 2>/dev/null) || pid=
  tmx kill-server >/dev/null 2>&1 || true
  [ -n "$pid" ] || return 0
  process_ended "$pid" || true
}

# For the test's cleanup: ends its tmux server, removes the socket tmux leaves
# behind, and removes the given directories.
end_tmux_and_remove() {
  end_tmux_server
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$@"
}

key() { tmx send-keys -t S "$@"; }

# Esc on its own: sent alone, so that it is not read as Alt with the next key.
escape() {
  key Escape
  sleep 0.2
}

# Types the password when the program asks for it, and waits for the main screen.
log_in() {
  local password=$1 screen
  for _ in $(seq 100); do
    screen=$(screen_text)
    if grep -qF "Bitte Passwort eingeben" <<<"$screen"; then
      key -l "$password"
      key Enter
      break
    fi
    grep -qF "Datei - Manager" <<<"$screen" && break
    sleep 0.1
  done
  wait_for "Datei - Manager"
}

# Starts a command line in a fresh tmux session of 80 x 25 in directory $1, with
# the terminal settings of the tests and any VAR=value words first in $2; the
# session shows "EXIT=code" when the command ends. Each start gets a server of
# its own, on the socket $socket_base-N: a new server on the socket of one that
# is still going down fails at random.
session_starts=0
start_session() {
  end_tmux_server
  session_starts=$((session_starts + 1))
  socket="$socket_base-$session_starts"
  tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$1" \
    "env TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off $2; echo EXIT=\$?; sleep 30"
  tmx set -sg escape-time 10
}

# Types a line of text and Return.
type_line() {
  key -l "$1"
  key Enter
}

# Types the texts into the fields of the entry form, one field each, and
# presses Return up to the one in the last field, which writes the address.
type_address() {
  local field=0 text
  for text in "$@"; do
    [ -n "$text" ] && key -l "$text"
    key Enter
    field=$((field + 1))
  done
  while [ "$field" -lt 14 ]; do
    key Enter
    field=$((field + 1))
  done
}

# Writes to file $1 one address record of 371 bytes: every field blank-padded to its capacity,
# each length byte equal to the capacity; the name is "Meier".
write_address_file() {
  local capacities=(4 8 15 20 20 30 30 30 30 30 30 30 40 40) capacity name_field=9 field=0
  {
    for capacity in "${capacities[@]}"; do
      field=$((field + 1))
      printf "\\x$(printf %02x "$capacity")"
      if [ "$field" -eq "$name_field" ]; then
        printf 'Meier%*s' $((capacity - 5)) ''
      else
        printf '%*s' "$capacity" ''
      fi
    done
  } >"$1"
  [ "$(wc -c <"$1")" -eq 371 ] || fail "the address record is not 371 bytes"
}
