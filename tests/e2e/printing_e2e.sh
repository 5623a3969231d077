#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
. "$(dirname "$0")/printing_helpers.sh"
require_commands tmux

password=geheim
socket="brevanto-print-e2e-$$"
work=$(mktemp -d)
scratch=$(mktemp -d)
cleanup() { end_tmux_and_remove "$work" "$scratch"; }
trap cleanup EXIT

# Waits (at most 5 s) until the output holds the bytes of the file $2.
wait_for_output() {
  for _ in $(seq 50); do
    [ -f "$1" ] && cmp -s "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}

# Each print is on paper before the next key: a key typed while a job ends
# could go to the job (as between addresses) instead of the next step.
print_an_address_and_a_list() {
  create_test_address

  # Alt+D: the single address in normal print.
  print_shown_address
  wait_for_output "$output" "$expected_single" || true
  escape
  wait_for "Datei - Manager"

  # F8: a list of the names.
  print_name_list
  wait_for_output "$output" "$expected" || true
  key M-q
  wait_for "EXIT=0"
}

# The bytes both jobs send to a dot-matrix printer (no argument: "nadel").
expected_single="$scratch/expected-single"
expected="$scratch/expected"
indent='          '
{
  printf '\022\r\n'
  printf '%sHerr%11s\r\n' "$indent" ''
  printf '%sMeier Anna\r\n' "$indent"
  printf '%sWeg 1%25s\r\n' "$indent" ''
  printf '\r\n'
  printf '%s1000 K\224ln%26s\r\n' "$indent" ''
  printf '%s\r\n\r\n' "$indent"
  printf '\022\r\n\022\r\n'
} >"$expected_single"
{
  cat "$expected_single"
  printf '\022\r\n'
  printf '%sMeier\r\n\r\r\n' "$indent"
  printf '\022\r\n\014\r\n'
} >"$expected"

for channel in file pipe; do
  echo "printer: $channel"
  if [ "$channel" = file ]; then
    start_printing_program ""
    output="$work/LPT1.PRN"
  else
    output="$scratch/piped.prn"
    rm -f "$output"
    start_printing_program "|tee -a $output"
  fi
  print_an_address_and_a_list
  same_bytes "$expected" "$output" "the print ($channel)"
  end_tmux_server
  echo "  passed"
done
