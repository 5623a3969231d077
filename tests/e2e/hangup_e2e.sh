#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: a hang-up keeps what the user typed. The real program in tmux at
# 80 x 25: a new address file with Shift+F3, one address typed and written,
# then a change typed into its name field and left there; kill -HUP ends the
# program with exit code 129 and the file holds the change. Then the notepad:
# a line typed, and the tmux pane closed under the program (its terminal goes
# away); afterwards the notepad file holds the line.
#
# Usage: hangup_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: hangup_e2e.sh BIN_DIR}" && pwd)
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux python3

password=geheim
socket_base="brevanto-e2e-$$"
socket="$socket_base"
work=$(mktemp -d)
cleanup() { end_tmux_and_remove "$work"; }
trap cleanup EXIT

# Each start on a tmux server of its own (see start_session).
start_program() {
  end_tmux_and_remove  # the server of the start before, and its socket
  start_session "$work" "'$bin/brevanto'"
  log_in "$password"
}

program_pid() {
  local shell
  shell=$(tmx display -p -t S '#{pane_pid}')
  pgrep -P "$shell" -x brevanto || fail "the program's process is not found"
}

# The name fields of the records of an address file, trailing blanks cut.
names_in() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
assert len(data) % 371 == 0, len(data)
for at in range(0, len(data), 371):
    record = data[at:at + 371]
    # The name: its length byte at offset 165, then 30 characters.
    print(record[166:166 + min(record[165], 30)].decode('cp437').rstrip())
PY
}

echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null

echo "kill -HUP in the editor"
start_program
key S-F3
wait_for "Bitte neuen Namen/Pfad eingeben:"
key -l "kunden"
key Enter
wait_for "Datensatz hinzufügen"
type_address "Herr" "Zander"
wait_for "Datensatz :   1 von   1"
key Down
key -l "Neu"
wait_for "Neuder"
kill -HUP "$(program_pid)"
wait_for "EXIT=129"
file=$(ls "$work"/[Kk][Uu][Nn][Dd][Ee][Nn].[Qq][Mm][Dd])
[ "$(names_in "$file")" = "Neuder" ] || fail "the file holds: $(names_in "$file")"
echo "  passed"

echo "the pane closed in the notepad"
start_program
key M-n
wait_for "NOTIZBLOCK"
key -l "Anruf bei Zander"
wait_for "Anruf bei Zander"
program=$(program_pid)
# The session's last pane: tmux itself goes away with it, maybe before it answers.
tmx kill-pane -t S 2>/dev/null || true
for _ in $(seq 100); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program" 2>/dev/null && { echo "FAIL: the program still runs after its terminal closed" >&2; exit 1; }
grep -qa "Anruf bei Zander" "$work"/[Nn][Oo][Tt][Ii][Zz].[Bb][Ll][Kk] ||
  { echo "FAIL: the notepad file does not hold the typed line" >&2; exit 1; }
echo "  passed"
