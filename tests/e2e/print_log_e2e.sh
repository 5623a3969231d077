#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the print log. Six prints that fail for six different causes,
# each from the real program in tmux: every one shows " Drucker nicht bereit! "
# and leaves its own entry in $XDG_STATE_HOME/brevanto/drucker.log that names
# the cause. The queues are those of a private CUPS scheduler.
#
# Usage: print_log_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: print_log_e2e.sh BIN_DIR}" && pwd)
here=$(dirname "$0")
. "$here/tmux_helpers.sh"
. "$here/private_cups.sh"
. "$here/printing_helpers.sh"
require_commands tmux cupsd lpadmin lpstat lp cupsreject python3

password=geheim
socket="brevanto-print-log-e2e-$$"
work=$(mktemp -d)
scratch=$(mktemp -d)
cups_dir=$(mktemp -d)
cleanup() {
  stop_private_cups
  end_tmux_and_remove "$work" "$scratch" "$cups_dir"
}
trap cleanup EXIT
log="$scratch/state/brevanto/drucker.log"

# A PATH without lp: only what the program's start script needs.
mkdir "$scratch/no-lp"
ln -s "$(command -v sh)" "$scratch/no-lp/sh"
ln -s "$(command -v sleep)" "$scratch/no-lp/sleep"
ln -s "$work/other.prn" "$scratch/link.prn"

# Prints the labels of ETIKETT.QMD to the printer $1 (PATH $2 when given):
# the program must say it is not ready, and the log gain one entry holding
# the text $3.
expect_logged_failure() {
  local printer=$1 path=$2 cause=$3 entries_before entries_after
  entries_before=$(grep -c '^[0-9]' "$log" 2>/dev/null || true)
  print_path=$path start_printing_program "$printer"
  write_numbered_addresses "$work/ETIKETT.QMD" 3
  open_address_file ETIKETT
  print_labels
  wait_for "Drucker nicht bereit"
  escape
  key M-q
  wait_for "EXIT=0"
  end_tmux_server
  [ -f "$log" ] || fail "no print log at $log"
  entries_after=$(grep -c '^[0-9]' "$log")
  [ "$entries_after" -eq $((${entries_before:-0} + 1)) ] || { cat "$log" >&2; fail "not one new entry for: $cause"; }
  # The newest entry: from its heading line on.
  awk '/^[0-9]/ { entry = "" } { entry = entry $0 "\n" } END { printf "%s", entry }' "$log" >"$scratch/entry"
  grep -qF -- "$cause" "$scratch/entry" || { cat "$scratch/entry" >&2; fail "the entry does not name: $cause"; }
  grep -qF "Etikettendruck ETIKETT.QMD" "$scratch/entry" || { cat "$scratch/entry" >&2; fail "the entry names no job"; }
  echo "  logged: $cause"
}

start_private_cups "$cups_dir"
cupsreject -h "$cups_server" "$cups_queue"
expect_logged_failure "|lp -h $cups_server -d $cups_queue -o raw" "" "is not accepting jobs"
expect_logged_failure "|lp -h $cups_server -d keine-solche-warteschlange -o raw" "" "does not exist"
expect_logged_failure "|lp -h $cups_server -d $cups_queue -o raw" "$scratch/no-lp" "der Befehl lp wurde nicht gefunden"
expect_logged_failure "|$bin/brevanto-print -o $scratch/kein/Verzeichnis/druck.pdf" "" "druck.pdf lässt sich nicht anlegen"
stop_private_cups
expect_logged_failure "|lp -h $cups_server -d $cups_queue -o raw" "" "Rückgabewert 1"
expect_logged_failure "$scratch/link.prn" "" "die Druckdatei lässt sich nicht öffnen: sie ist ein symbolischer Link"
# A signal while the print waits on a command that stopped reading: the
# program ends (128 + 15) and stops the command, and the job is logged.
cat >"$scratch/stall.sh" <<STALL
#!/bin/sh
echo \$\$ >"$scratch/stall.pid"
exec sleep 60
STALL
chmod +x "$scratch/stall.sh"
start_printing_program "|$scratch/stall.sh"
write_numbered_addresses "$work/ETIKETT.QMD" 2000
open_address_file ETIKETT
print_labels
wait_for "Drucke gerade"
# The print waits on the command once the pipe to it is full.
stalled_pipe_full() {
  [ -s "$scratch/stall.pid" ] || return 1
  /usr/bin/python3 - "$(cat "$scratch/stall.pid")" <<'FULL'
import array, fcntl, os, sys, termios
F_GETPIPE_SZ = 1032
fd = os.open(f"/proc/{sys.argv[1]}/fd/0", os.O_RDONLY | os.O_NONBLOCK)
waiting = array.array("i", [0])
fcntl.ioctl(fd, termios.FIONREAD, waiting)
# Less room than a page of the pipe: the next write waits.
sys.exit(0 if fcntl.fcntl(fd, F_GETPIPE_SZ) - waiting[0] < 4096 else 1)
FULL
}
for _ in $(seq 100); do stalled_pipe_full && break; sleep 0.1; done
stalled_pipe_full || fail "the print never filled the pipe of its stalled command"
shell_pid=$(tmx display -p -t S '#{pane_pid}')
program_pid=$(ps -o pid= --ppid "$shell_pid" | tr -d ' ')
[ -n "$program_pid" ] || fail "the program's process is not found"
kill -TERM "$program_pid"
wait_for "EXIT=143"
# The program stopped its command instead of waiting for it (it would sleep a
# minute): gone, or a zombie nobody has reaped yet.
process_ended "$(cat "$scratch/stall.pid")" || fail "the stalled command still runs"
tail -n 5 "$log" | grep -qF "abgebrochen durch Signal 15" || { tail -n 8 "$log" >&2; fail "the cut job is not logged"; }
end_tmux_server
echo "  a signal during a stalled print ends the program at once"

[ "$(stat -c %a "$log")" = 600 ] || fail "the log is not private: $(stat -c %a "$log")"
[ "$(stat -c %a "$(dirname "$log")")" = 700 ] || fail "the log's directory is not private"
[ ! -e "$work/other.prn" ] || fail "the print went through the link"
echo "passed"
