# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers the printing end-to-end scripts source (after tmux_helpers.sh): the
# program started with a printer setting, and the address they print. They use
# $bin, $work (the start directory), $scratch and $password of the script.

# Starts the program in tmux with BREVANTO_PRINTER set to $1 and the further
# words as its arguments, in a fresh start directory, and logs in. The session
# shows "EXIT=code" when the program ends. Its print log goes to
# $scratch/state/brevanto/drucker.log (XDG_STATE_HOME), never the user's own.
start_printing_program() {
  local printer=$1
  shift
  local runner="$scratch/run.sh"
  printf '%s\n' '"$@"' 'echo "EXIT=$?"' 'sleep 30' >"$runner"
  rm -rf "$work"/* 2>/dev/null || true
  if [ -x "$bin/brevanto-setup" ]; then echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null; fi
  tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$work" \
    "env TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off XDG_STATE_HOME='$scratch/state' BREVANTO_DRIVE_C='$work' PATH='${print_path:-$PATH}' BREVANTO_PRINTER='$printer' sh '$runner' '$bin/brevanto' $*"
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

# Writes the address file $1 with $2 numbered addresses: NAME "Name<n>",
# VORNAME "Vor<n>", STRASSE "Weg <n>", PLZ "1000", ORT "Ort<n>".
write_numbered_addresses() {
  python3 - "$1" "$2" <<'WRITE'
import sys
capacities = [4, 8, 15, 20, 20, 30, 30, 30, 30, 30, 30, 30, 40, 40]  # in file order
def record(n):
    out = bytearray()
    for capacity in capacities:
        out.append(capacity)
        out += b" " * capacity
    for offset, text in [(166, "Name%d" % n), (197, "Vor%d" % n), (228, "Weg %d" % n), (1, "1000"), (73, "Ort%d" % n)]:
        out[offset:offset + len(text)] = text.encode("cp437")
    return bytes(out)
open(sys.argv[1], "wb").write(b"".join(record(n) for n in range(1, int(sys.argv[2]) + 1)))
WRITE
}

# From the main menu: opens the address file $1 (the first in the file
# manager's list) in the editor and goes back to the main menu.
open_address_file() {
  key F3
  wait_for "$1"
  key Enter
  wait_for "Datensatz :   1 von"
  escape
  wait_for "Datei - Manager"
}

# From the main menu: Drucken, Etikettendruck.
print_labels() {
  key M-r
  wait_for "Etikettendruck"
  key Down
  key Down
  key Enter
}
