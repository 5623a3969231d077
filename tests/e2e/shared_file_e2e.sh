#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: two real programs on one address file, each in its own tmux
# server. While the first has KUNDEN.QMD in its editor, the second is refused
# it with the DOS error box " Sharing-Verletzung ", under its own name and
# through a link to it, and its sort of it is refused too. Once the first has
# left its editor, the second edits the file and appends an address, and then
# the first sorts it. The file ends with every address of both programs: the
# first's change, the second's new address, all sorted.
#
# Usage: shared_file_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: shared_file_e2e.sh BIN_DIR}" && pwd)
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux python3

password=geheim
first="brevanto-e2e-shared-a-$$"
second="brevanto-e2e-shared-b-$$"
work=$(mktemp -d)
cleanup() {
  socket=$first
  end_tmux_server
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$first"
  socket=$second
  end_tmux_and_remove "$work"
}
trap cleanup EXIT

python3 - "$work/KUNDEN.QMD" <<'MAKE'
import sys
def record(name):
    out = bytearray(b" " * 371)
    for capacity, offset in [(15, 14), (30, 165), (30, 196), (30, 227), (4, 0), (30, 72), (20, 30), (8, 5),
                             (30, 134), (30, 258), (30, 103), (20, 51), (40, 289), (40, 330)]:
        out[offset] = capacity
    out[166:166 + len(name)] = name.encode("cp437")
    return bytes(out)
open(sys.argv[1], "wb").write(record("Zander") + record("Albers"))
MAKE
ln -s KUNDEN.QMD "$work/ZWEIT.QMD"
"$bin/brevanto-setup" "$work" <<<"$password" >/dev/null

start_program() {
  socket=$1
  tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$work" \
    "env TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off BREVANTO_DRIVE_C='$work' '$bin/brevanto'; echo EXIT=\$?; sleep 30"
  tmx set -sg escape-time 10
  log_in "$password"
}
start_program "$first"
start_program "$second"

# The first program opens the file in its editor.
socket=$first
key F3
wait_for "KUNDEN"
key Enter
wait_for "Datensatz :   1 von   2"

# The second is refused it: by its name, through the link, and for a sort.
socket=$second
key F3
wait_for "KUNDEN"
key Enter
wait_for "Sharing-Verletzung"
escape
wait_gone "Sharing-Verletzung"
key F3
wait_for "ZWEIT"
key Down
key Enter
wait_for "Sharing-Verletzung"
escape
wait_gone "Sharing-Verletzung"
key F6
wait_for "Sharing-Verletzung"
escape
wait_gone "Sharing-Verletzung"

# The first changes the title of its address and leaves the editor.
socket=$first
key -l "Dr."
escape
wait_for "Datei - Manager"

# Now the second has the file (through the link): it appends an address.
socket=$second
key F10
wait_for "Datensatz :   1 von   2"
wait_for "Dr."
key M-e
wait_for "Datensatz hinzufügen"
key Enter
key -l "Berg"
for _ in $(seq 13); do key Enter; done
wait_for "Datensatz :   3 von   3"
escape
wait_for "Datei editieren"

# The first sorts the file by name.
socket=$first
key F6
key Down
key Enter
wait_for "Datei editieren"

for program in "$first" "$second"; do
  socket=$program
  key M-x
  wait_for "EXIT=0"
done

python3 - "$work/KUNDEN.QMD" <<'CHECK' || fail "the addresses of both programs are not all in KUNDEN.QMD"
import sys
data = open(sys.argv[1], "rb").read()
records = [data[i:i + 371] for i in range(0, len(data), 371)]
names = [r[166:196].decode("cp437").rstrip() for r in records]
titles = [r[15:30].decode("cp437").rstrip() for r in records]
if len(data) != 3 * 371 or names != ["Albers", "Berg", "Zander"] or titles != ["", "", "Dr."]:
    print(f"{len(data)} bytes, names {names}, titles {titles}", file=sys.stderr)
    sys.exit(1)
CHECK
[ -L "$work/ZWEIT.QMD" ] || fail "the link is gone"
echo "ok"
