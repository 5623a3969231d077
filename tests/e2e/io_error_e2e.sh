#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: writes that fail under a file size limit of 1 KiB (ulimit -f 1).
#  1. The program in tmux at 80 x 25: KUNDEN.QMD holds two addresses (742
#     bytes), so the third one that Alt+E appends cannot be written. The program
#     ends with the German I/O error report on standard error and exit code 2,
#     the terminal given back (main screen, cursor, line mode), and the two
#     addresses are as they were.
#  2. brevanto-command's backup of 3 KiB: the archive cannot be written; the
#     command says the target is full and ends with exit code 4, the earlier
#     backup is kept and no work file is left on the target.
#
# Usage: io_error_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: io_error_e2e.sh BIN_DIR}" && pwd)
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux python3

password=geheim
socket_base="brevanto-io-e2e-$$"
socket="$socket_base-0"
work=$(mktemp -d)
scratch=$(mktemp -d)
cleanup() { end_tmux_and_remove "$work" "$scratch"; }
trap cleanup EXIT

# Two address records, every field blank-padded to its capacity; the names
# (at offset 165, capacity 30) are Albers and Berg.
python3 - "$work/KUNDEN.QMD" <<'WRITE'
import sys
capacities = [4, 8, 15, 20, 20, 30, 30, 30, 30, 30, 30, 30, 40, 40]  # in file order
def record(name):
    out = bytearray()
    for capacity in capacities:
        out.append(capacity)
        out += b" " * capacity
    out[166:166 + len(name)] = name.encode("cp437")
    return bytes(out)
open(sys.argv[1], "wb").write(record("Albers") + record("Berg"))
WRITE
cp "$work/KUNDEN.QMD" "$scratch/before.qmd"
if [ -x "$bin/brevanto-setup" ]; then echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null; fi

runner="$scratch/run.sh"
cat >"$runner" <<'RUNNER'
ulimit -f 1
"$1" 2>"$2"
echo "EXIT=$?"
echo "MODES=$(stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e -icanon)"
sleep 30
RUNNER
start_session "$work" "BREVANTO_DRIVE_C='$work' bash '$runner' '$bin/brevanto' '$scratch/stderr'"
log_in "$password"

key F3
wait_for "KUNDEN  .QMD"
key Enter
wait_for "Albers"
key M-e
wait_for "Datensatz hinzufügen"
key -l "Herr"
for _ in $(seq 14); do key Enter; done

wait_for "EXIT=2"
[ "$(tmx display -p -t S '#{alternate_on}')" = 0 ] || fail "the terminal is still on the program's screen"
[ "$(tmx display -p -t S '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
wait_for "MODES=icanon"
expected='E/A-Fehler beim Schreiben in C:\KUNDEN.QMD: Die Datei ist zu groß'
[ "$(cat "$scratch/stderr")" = "$expected" ] || fail "standard error holds: $(cat "$scratch/stderr")"
cmp -s -n 742 "$work/KUNDEN.QMD" "$scratch/before.qmd" || fail "the two addresses were changed"
echo "  the program: passed"

c="$scratch/c" a="$scratch/a"
mkdir -p "$c" "$a"
head -c 3000 /dev/urandom >"$c/PRIVAT.QMD"
echo "alt" >"$a/BACKUP.ZIP"
set +e
out=$(cd "$c" && ulimit -f 1 && env -u COMSPEC BREVANTO_DRIVE_C="$c" BREVANTO_DRIVE_A="$a" \
  "$bin/brevanto-command" /C 'backup C:\*.qmd a: /s' 2>&1)
code=$?
set -e
[ "$code" -eq 4 ] || { echo "$out" >&2; fail "the backup ended with exit code $code"; }
grep -qF 'Ziellaufwerk A: ist voll. Sicherung abgebrochen.' <<<"$out" || { echo "$out" >&2; fail "no report of the full target"; }
[ "$(cat "$a/BACKUP.ZIP")" = alt ] || fail "the earlier backup was not kept"
[ "$(ls -A "$a")" = BACKUP.ZIP ] || fail "the target holds: $(ls -A "$a")"
echo "  brevanto-command: passed"
echo "ok"
