# Helpers the end-to-end scripts source: the tmux server of the test (on the
# socket named by $socket), the screen, waits, keys and the login.

tmx() { tmux -L "$socket" "$@"; }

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
