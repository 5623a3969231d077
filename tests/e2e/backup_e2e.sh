#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: brevanto-command on its own, then the program in tmux.
#  1. brevanto-command /C "backup C:\*.qmd a: /s" with C: and A: on temporary
#     directories: the archive on A:, the files named as they are saved; a file
#     deleted and one changed, then "restore a: C:\*.qmd /s/p" with the answer
#     "n" for the changed one: the deleted file is back byte for byte, the
#     changed one kept; an unknown command is refused with exit code 1.
#  2. The program: F4 with Return (drive A), the end text, a key; a file
#     deleted and one changed; F5 with "a", RESTORE's question answered "j" on
#     the program's screen: both are back byte for byte; Alt+X at the final
#     wait reaches the main menu and ends the program.
#
# Usage: backup_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: backup_e2e.sh BIN_DIR}" && pwd)
work=$(mktemp -d)
socket="brevanto-e2e-$$"
. "$(dirname "$0")/tmux_helpers.sh"
cleanup() {
  if command -v tmux >/dev/null 2>&1; then
    end_tmux_server
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # message, then the test
  local message=$1
  shift
  "$@" || { echo "FAIL: $message" >&2; exit 1; }
}

# --- 1. brevanto-command alone -------------------------------------------
c="$work/c" a="$work/a"
mkdir -p "$c/FIRMA/ALT" "$a"
head -c 1113 /dev/urandom >"$c/PRIVAT.QMD"
head -c 371 /dev/urandom >"$c/FIRMA/kunden.qmd"
head -c 742 /dev/urandom >"$c/FIRMA/ALT/1990.QMD"
echo "kein Adressbestand" >"$c/NOTIZ.TXT"
cp "$c/PRIVAT.QMD" "$work/privat.orig"
cp "$c/FIRMA/kunden.qmd" "$work/kunden.orig"

run_command() {
  (cd "$c" && env -u COMSPEC BREVANTO_DRIVE_C="$c" BREVANTO_DRIVE_A="$a" "$bin/brevanto-command" "$@")
}

out=$(run_command /C 'backup C:\*.qmd a: /s') || { echo "FAIL: backup ended with $?" >&2; echo "$out" >&2; exit 1; }
echo "$out"
check "the archive is on A:" test -f "$a/BACKUP.ZIP"
check "each file is named as it is saved" grep -qxF '\FIRMA\ALT\1990.QMD' <<<"$out"
check "the summary" grep -qF '3 Dateien gesichert' <<<"$out"
check "only *.qmd is saved" bash -c "! grep -qF NOTIZ <<<\"\$0\"" "$out"

rm "$c/PRIVAT.QMD"
echo "geändert" >"$c/FIRMA/kunden.qmd"
out=$(run_command /C 'restore a: C:\*.qmd /s/p' <<<"n") || { echo "FAIL: restore ended with $?" >&2; echo "$out" >&2; exit 1; }
echo "$out"
check "the deleted file is back byte for byte" cmp -s "$c/PRIVAT.QMD" "$work/privat.orig"
check "/P asked about the changed file" grep -qF 'KUNDEN.QMD wurde seit der Sicherung geändert. Ersetzen (J/N)? n' <<<"$out"
check "the changed file is kept after 'n'" grep -qxF "geändert" "$c/FIRMA/kunden.qmd"
out=$(run_command /C 'restore a: C:\*.qmd /s/p' <<<"j")
check "after 'j' the changed file is replaced" cmp -s "$c/FIRMA/kunden.qmd" "$work/kunden.orig"

set +e
out=$(run_command /C 'del C:\*.qmd')
code=$?
set -e
check "an unknown command ends with exit code 1" test "$code" -eq 1
check "an unknown command is refused in German" grep -qF 'Befehl oder Dateiname nicht gefunden: DEL' <<<"$out"
check "the refused command touched nothing" cmp -s "$c/PRIVAT.QMD" "$work/privat.orig"

# --- 2. the program in tmux ----------------------------------------------
if ! command -v tmux >/dev/null 2>&1; then
  echo "ok (tmux part skipped: tmux is not installed)"
  exit 0
fi
password=geheim
if [ -x "$bin/brevanto-setup" ]; then echo "$password" | "$bin/brevanto-setup" "$c" >/dev/null; fi
rm -f "$a/BACKUP.ZIP"
tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$c" \
  "env -u COMSPEC TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off BREVANTO_DRIVE_C='$c' BREVANTO_DRIVE_A='$a' '$bin/brevanto'; echo EXIT=\$?; sleep 30"
tmx set -sg escape-time 10
log_in "$password"

key F4
wait_for "Bitte das Ziellaufwerk eingeben:"
key Enter
wait_for "Datensicherung  von Laufwerk C: nach Laufwerk A:"
wait_for "Datensicherung beendet. Bitte Taste drücken !"
screen_text | grep -q '^\\FIRMA\\ALT\\1990\.QMD *$' || fail "the interpreter's output is not on the screen"
[ -f "$a/BACKUP.ZIP" ] || fail "F4 wrote no archive"
key Escape
sleep 0.3
wait_for "Datei - Manager"

rm "$c/FIRMA/ALT/1990.QMD"
echo "überschrieben" >"$c/PRIVAT.QMD"
key F5
wait_for "Bitte das Quellaufwerk eingeben:"
key -l a
wait_for "Datenrücksicherung  von Laufwerk A: nach Laufwerk C:"
# RESTORE's question is answered on the program's screen and keyboard.
wait_for "PRIVAT.QMD wurde seit der Sicherung geändert. Ersetzen (J/N)?"
key -l j
wait_for "Datenrücksicherung beendet. Bitte Taste drücken !"
cmp -s "$c/FIRMA/ALT/1990.QMD" <(cd "$work" && python3 -c "
import sys, zipfile
sys.stdout.buffer.write(zipfile.ZipFile('$a/BACKUP.ZIP').read('FIRMA/ALT/1990.QMD'))") ||
  fail "F5 did not bring 1990.QMD back byte for byte"
cmp -s "$c/PRIVAT.QMD" "$work/privat.orig" || fail "the answer j did not reach RESTORE"

# The key that ends the final wait is the main menu's: Alt+X ends the program.
key M-x
wait_for "wurde ordnungsgemäß beendet"
wait_for "EXIT=0"
echo "ok"
