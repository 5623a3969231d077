#!/usr/bin/env bash
# End to end: printing from the real program in tmux at 80 x 25, once into the
# default printer file LPT1.PRN of the start directory and once through a pipe
# (BREVANTO_PRINTER="|tee -a FILE", started without a shell, once per print). The user creates a
# file with Shift+F3, types one address (with an umlaut), prints it with Alt+D
# in the editor (single address, normal print), leaves the editor, prints a
# list of names with F8 and ends with Alt+Q. The printer gets exactly the
# expected bytes, the umlaut in CP437.
#
# Usage: printing_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: printing_e2e.sh BIN_DIR}" && pwd)
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux

password=geheim
socket="brevanto-print-e2e-$$"
work=$(mktemp -d)
scratch=$(mktemp -d)
cleanup() { end_tmux_and_remove "$work" "$scratch"; }
trap cleanup EXIT

# Return, n times, each after a short pause so the program takes them one by one.
returns() {
  for _ in $(seq "$1"); do
    key Enter
    sleep 0.05
  done
}

runner="$scratch/run.sh"
cat >"$runner" <<'RUNNER'
"$1"
echo "EXIT=$?"
sleep 30
RUNNER

start_program() {
  local printer=$1
  rm -rf "$work"/* 2>/dev/null || true
  if [ -x "$bin/brevanto-setup" ]; then echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null; fi
  tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$work" \
    "env TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off BREVANTO_PRINTER='$printer' sh '$runner' '$bin/brevanto'"
  tmx set -sg escape-time 10
  log_in "$password"
}

print_an_address_and_a_list() {
  # A new file opens straight into the form for its first address.
  key S-F3
  wait_for "Bitte neuen Namen/Pfad eingeben"
  key -l TEST
  key Enter
  wait_for "Datensatz hinzufügen"
  local field
  for field in Herr Meier Anna "Weg 1" 1000; do
    key -l "$field"
    key Enter
    sleep 0.05
  done
  key -l "Köln"
  returns 9  # on to the last field, and Return there writes the address
  wait_gone "Datensatz hinzufügen"
  wait_for "Meier"

  # Alt+D: the single address in normal print.
  key M-d
  wait_for "Einzeldruck"
  key Down
  key Down
  key Space
  key Enter
  wait_gone "Einzeldruck"
  wait_gone "Drucke gerade"
  escape
  wait_for "Datei - Manager"

  # F8: a list of the names.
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
  key M-q
  wait_for "EXIT=0"
}

# The bytes both jobs send to a dot-matrix printer (no argument: "nadel").
expected="$scratch/expected"
{
  indent='          '
  printf '\022\r\n'
  printf '%sHerr%11s\r\n' "$indent" ''
  printf '%sMeier Anna\r\n' "$indent"
  printf '%sWeg 1%25s\r\n' "$indent" ''
  printf '\r\n'
  printf '%s1000 K\224ln%26s\r\n' "$indent" ''
  printf '%s\r\n\r\n' "$indent"
  printf '\022\r\n\022\r\n'
  printf '\022\r\n'
  printf '%sMeier\r\n\r\r\n' "$indent"
  printf '\022\r\n\014\r\n'
} >"$expected"

for channel in file pipe; do
  echo "printer: $channel"
  if [ "$channel" = file ]; then
    start_program ""
    output="$work/LPT1.PRN"
  else
    output="$scratch/piped.prn"
    rm -f "$output"
    start_program "|tee -a $output"
  fi
  print_an_address_and_a_list
  # The pipe's command has its input closed at the program's end; give it a moment.
  for _ in $(seq 50); do
    [ -f "$output" ] && cmp -s "$output" "$expected" && break
    sleep 0.1
  done
  if ! cmp -s "$output" "$expected"; then
    echo "--- expected ---" >&2
    od -c "$expected" >&2
    echo "--- printed ---" >&2
    od -c "$output" >&2 || true
    fail "the printer did not get the expected bytes ($channel)"
  fi
  tmx kill-server >/dev/null 2>&1 || true
  echo "  passed"
done
