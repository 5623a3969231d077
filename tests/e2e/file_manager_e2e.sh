#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the file manager in the real program, in tmux at 80 x 25, with
# drive C: on a temporary working directory. F3 lists the directories and
# address files; Down and Return open KUNDEN.QMD; Esc back to the menu; F2
# lists every file; Alt+A makes a directory, Alt+L and "j" delete it again;
# Esc, then Alt+X ends the program with exit code 0.
#
# Usage: file_manager_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: file_manager_e2e.sh BIN_DIR}" && pwd)
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux

password=geheim
socket="brevanto-fm-e2e-$$"
work=$(mktemp -d)
scratch=$(mktemp -d)
cleanup() { end_tmux_and_remove "$work" "$scratch"; }
trap cleanup EXIT


runner="$scratch/run.sh"
cat >"$runner" <<'RUNNER'
"$1"
echo "EXIT=$?"
sleep 30
RUNNER

mkdir "$work/ARCHIV"
write_address_file "$work/KUNDEN.QMD"
echo "Brief" >"$work/BRIEF.TXT"
if [ -x "$bin/brevanto-setup" ]; then echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null; fi
tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$work" \
  "env TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off BREVANTO_DRIVE_C='$work' sh '$runner' '$bin/brevanto'"
tmx set -sg escape-time 10
log_in "$password"

echo "F3: open an address file"
key F3
wait_for "Inhaltsverzeichnis"
wait_for "C:\\"
wait_for "» ARCHIV          <DIR>"
wait_for "KUNDEN  .QMD"
wait_for "QM-DATEN  I"
screen_text | grep -qF "BRIEF" && fail "the address-file list shows BRIEF.TXT"
key Down
key Enter
wait_gone "Inhaltsverzeichnis"
wait_for "Meier"  # the editor shows the file's first address
escape
wait_for "Datei - Manager"
wait_for "UNDEN  .QMD"  # the open file's name on the main screen, partly under the menu

echo "F2: make a directory and delete it"
key F2
wait_for "Inhaltsverzeichnis"
wait_for "BRIEF   .TXT"
key M-a
wait_for "Bitte neuen Namen/Pfad eingeben"
key -l "neudir"
key Enter
wait_for "NEUDIR          <DIR>"
[ -d "$work/NEUDIR" ] || fail "NEUDIR was not made"
key Down
key M-l
wait_for "Verzeichnis wirklich"
key -l j
wait_gone "NEUDIR"
[ -e "$work/NEUDIR" ] && fail "NEUDIR is still there"
escape
wait_gone "Inhaltsverzeichnis"
wait_for "Datei - Manager"

key M-x
wait_for "BREVANTO  wurde ordnungsgemäß beendet"
wait_for "EXIT=0"
[ -f "$work/KUNDEN.QMD" ] || fail "the address file is gone"
echo "  passed"
