#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program in tmux at 80 x 25. A new address file with
# Shift+F3, two addresses typed into it (the second with Alt+E), paged with PgUp
# and PgDn, one changed, the editor left with Esc, the file sorted by name with
# F6, opened again with F10, the program ended with Alt+X. Then the bytes of the
# file: two records of 371 bytes, sorted, every field blank-padded, umlauts in
# CP437.
#
# Usage: address_file_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: address_file_e2e.sh BIN_DIR}" && pwd)
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux python3

password=geheim
socket="brevanto-e2e-$$"
work=$(mktemp -d)
cleanup() { end_tmux_and_remove "$work"; }
trap cleanup EXIT

if [ -x "$bin/brevanto-setup" ]; then echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null; fi
tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$work" \
  "env TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off '$bin/brevanto'; echo EXIT=\$?; sleep 30"
tmx set -sg escape-time 10
log_in "$password"

# A new file: the name dialog, then straight into the form for the first address.
key S-F3
wait_for "Bitte neuen Namen/Pfad eingeben:"
key -l "kunden"
key Enter
wait_for "Datensatz hinzufügen"
[ -f "$work/KUNDEN.QMD" ] || fail "KUNDEN.QMD was not created"
type_address "Frau" "Zander" "Ute" "" "5000" "Köln"
wait_for "Datensatz :   1 von   1"

key M-e
wait_for "Datensatz hinzufügen"
type_address "Herr" "Albers" "Hans"
wait_for "Datensatz :   2 von   2"

# Paging: PgUp to the first, PgDn back to the second; a remark added there.
key PPage
wait_for "Datensatz :   1 von   2"
wait_for "Zander"
key NPage
wait_for "Datensatz :   2 von   2"
key Up
key Up
key -l "Kunde seit 1990"
wait_for "Kunde seit 1990"
escape
wait_for "Datei - Manager"

# Sorted by name (the second field of the pick list), then opened again.
key F6
key Down
key Enter
wait_for "Datei editieren"
key F10
wait_for "Datensatz :   1 von   2"
wait_for "Albers"
escape
wait_for "Datei editieren"

key M-x
wait_for "wurde ordnungsgemäß beendet"
wait_for "EXIT=0"

python3 - "$work/KUNDEN.QMD" <<'CHECK' || fail "the bytes of KUNDEN.QMD are not as typed"
import sys
# (number, capacity, offset) of the 14 fields, as the record lays them out.
fields = {1: (15, 14), 2: (30, 165), 3: (30, 196), 4: (30, 227), 5: (4, 0), 6: (30, 72), 7: (20, 30),
          8: (8, 5), 9: (30, 134), 10: (30, 258), 11: (30, 103), 12: (20, 51), 13: (40, 289), 14: (40, 330)}
def record(values):
    out = bytearray(b" " * 371)
    for number, (capacity, offset) in fields.items():
        text = values.get(number, "").encode("cp437")
        out[offset] = capacity
        out[offset + 1:offset + 1 + len(text)] = text
    return bytes(out)
expected = record({1: "Herr", 2: "Albers", 3: "Hans", 13: "Kunde seit 1990"}) + \
           record({1: "Frau", 2: "Zander", 3: "Ute", 5: "5000", 6: "Köln"})
actual = open(sys.argv[1], "rb").read()
if actual != expected:
    print(f"{len(actual)} bytes, expected {len(expected)}", file=sys.stderr)
    for i in range(0, max(len(actual), len(expected)), 371):
        print(repr(actual[i:i + 371]), file=sys.stderr)
    sys.exit(1)
CHECK
echo "ok"
