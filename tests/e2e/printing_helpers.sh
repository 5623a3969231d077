# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers the printing end-to-end scripts source (after tmux_helpers.sh): the
# program started with a printer setting, and the address they print. They use
# $bin, $work (the start directory), $scratch and $password of the script.

# Starts the program in tmux with BREVANTO_PRINTER set to $1 and the further
# words as its arguments, in a fresh start directory, and logs in. The session
# shows "EXIT=code" when the program ends.
start_printing_program() {
  local printer=$1
  shift
  local runner="$scratch/run.sh"
  printf '%s\n' '"$@"' 'echo "EXIT=$?"' 'sleep 30' >"$runner"
  rm -rf "$work"/* 2>/dev/null || true
  if [ -x "$bin/brevanto-setup" ]; then echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null; fi
  tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$work" \
    "env TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off BREVANTO_PRINTER='$printer' sh '$runner' '$bin/brevanto' $*"
  tmx set -sg escape-time 10
  log_in "$password"
}

# Shift+F3 makes the file TEST, whose form opens for its first address: Herr
# Anna Meier, Weg 1, 1000 Köln (an umlaut). The form stays open on it.
create_test_address() {
  key S-F3
  wait_for "Bitte neuen Namen/Pfad eingeben"
  key -l TEST
  key Enter
  wait_for "Datensatz hinzufügen"
  # Return on the last field writes the address.
  type_address Herr Meier Anna "Weg 1" 1000 "Köln"
  wait_gone "Datensatz hinzufügen"
  wait_for "Meier"
}

# In the editor, Alt+D: the address on the form in normal print.
print_shown_address() {
  key M-d
  wait_for "Einzeldruck"
  key Down
  key Down
  key Space
  key Enter
  wait_gone "Einzeldruck"
  wait_gone "Drucke gerade"
}

# From the main menu, F8: a list of the names.
print_name_list() {
  key F8
  wait_for "Postleitzahl"
  key Down
  key Space
  key Enter
  wait_for "Normaldruck"
  key Space
  key Enter
  # The pick list's own spelling: the Drucken menu that shows after the job
  # (F8 belongs to it) holds "Normaldruck" too.
  wait_gone "Etikettdruck"
  wait_gone "Drucke gerade"
}

# Fails with both byte dumps unless the file $2 holds what the file $1 does.
same_bytes() {
  local expected=$1 printed=$2 what=$3
  if ! cmp -s "$expected" "$printed"; then
    echo "--- expected ---" >&2
    od -c "$expected" >&2
    echo "--- printed ---" >&2
    od -c "$printed" >&2 || true
    fail "$what did not arrive as sent"
  fi
}
