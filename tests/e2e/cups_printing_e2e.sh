#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: printing from the real program in tmux at 80 x 25 to printers as
# they are reached today.
#
# 1. A private CUPS (its own cupsd, port, spool and one raw queue whose backend
#    keeps each job as a file) behind BREVANTO_PRINTER="|lp -h SERVER -d QUEUE
#    -o raw", laser printer (/L): the single address printed with Alt+D arrives
#    as one job with exactly its bytes while the program still runs; a list
#    print left with Esc in its box makes no job; the list print that follows
#    is a second job.
# 2. BREVANTO_PRINTER="|brevanto-print -o FILE.pdf", dot-matrix printer: a
#    list print and a label print each become a PDF whose text (pdftotext
#    -layout) holds the printed lines, umlauts included, on one page (pdfinfo).
#
# Usage: cups_printing_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: cups_printing_e2e.sh BIN_DIR}" && pwd)
here=$(dirname "$0")
. "$here/tmux_helpers.sh"
. "$here/private_cups.sh"
. "$here/printing_helpers.sh"
# Without CUPS installed there is nothing to print to (scripts/install-deps installs it).
require_commands tmux cupsd lpadmin lpstat lp pdftotext pdfinfo

password=geheim
socket="brevanto-cups-e2e-$$"
work=$(mktemp -d)
scratch=$(mktemp -d)
cups_dir=$(mktemp -d)
cleanup() {
  stop_private_cups
  end_tmux_and_remove "$work" "$scratch" "$cups_dir"
}
trap cleanup EXIT

# Waits (at most 10 s) until the directory holds n job files.
wait_for_jobs() {
  local n=$1
  for _ in $(seq 100); do
    [ "$(cups_job_files | wc -l)" -ge "$n" ] && return 0
    sleep 0.1
  done
  cat "$cups_dir/log/error_log" >&2 || true
  fail "waited in vain for job $n at the spooler"
}

echo "run 1: a private CUPS, raw queue, laser printer"
start_private_cups "$cups_dir"
start_printing_program "|lp -h $cups_server -d $cups_queue -o raw" /L
create_test_address

pcl10=$'\eE\e(s10H\r\n'
indent='          '
expected_single="$scratch/single.expected"
{
  printf '%s%s%s' "$pcl10" "$pcl10" "$pcl10"
  printf '%sHerr%11s\r\n' "$indent" ''
  printf '%sMeier Anna\r\n' "$indent"
  printf '%sWeg 1%25s\r\n' "$indent" ''
  printf '\r\n'
  printf '%s1000 K\224ln%26s\r\n' "$indent" ''
  printf '%s\r\n\r\n' "$indent"
  printf '%s%s%s%s' "$pcl10" "$pcl10" "$pcl10" "$pcl10"
} >"$expected_single"

# Alt+D: the single address in normal print, one job at once.
print_shown_address
wait_for_jobs 1
screen_text | grep -qF "EXIT=" && fail "the program ended before its job arrived"
same_bytes "$expected_single" "$cups_jobs/$(cups_job_files | sed -n 1p)" "the single address job"
screen_text | grep -qF "Drucker nicht bereit" && fail "a job that came through was reported as failed"
echo "  the first job arrived while the program runs"

escape
wait_for "Datei - Manager"
# F8, then Esc in the field box: nothing is printed, so no job (and no page).
key F8
wait_for "Postleitzahl"
escape
wait_gone "Postleitzahl"

# F8: a list of the names, the second job. The spooler keeps its jobs in order, so a job
# of the cancelled print would stand before it: the second job must be the list itself,
# and none may be left waiting.
print_name_list
wait_for_jobs 2
[ -z "$(lpstat -h "$cups_server" -o 2>/dev/null)" ] || fail "a job waits at the spooler: $(lpstat -h "$cups_server" -o)"
expected_list="$scratch/list.expected"
{
  printf '%s%s%s' "$pcl10" "$pcl10" "$pcl10"
  printf '%sMeier\r\n\r\r\n' "$indent"
  printf '%s%s\014\r\n' "$pcl10" "$pcl10"
} >"$expected_list"
same_bytes "$expected_list" "$cups_jobs/$(cups_job_files | sed -n 2p)" "the list print job"
[ "$(cups_job_files | wc -l)" -eq 2 ] || fail "a list print cancelled in its box made a spooler job"
screen_text | grep -qF "EXIT=" && fail "the program ended before its second job arrived"
key M-q
wait_for "EXIT=0"
[ "$(cups_job_files | wc -l)" -eq 2 ] || fail "the program's end sent another job"
tmx kill-server >/dev/null 2>&1 || true
stop_private_cups
echo "  passed"

echo "run 2: brevanto-print -o, dot-matrix printer"
pdf="$scratch/druck.pdf"
start_printing_program "|$bin/brevanto-print -o $pdf"
create_test_address
escape
wait_for "Datei - Manager"

# The text of a PDF as pdftotext -layout reads it, each line without its
# leading blanks, empty lines left out.
pdf_lines() { pdftotext -layout "$1" - | sed -e 's/^ *//' -e 's/ *$//' -e '/^$/d' -e '/^\f$/d'; }
pdf_pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
wait_for_pdf() {
  for _ in $(seq 100); do
    [ -s "$pdf" ] && return 0
    sleep 0.1
  done
  fail "no PDF came out of brevanto-print"
}
expect_pdf() {
  local what=$1 expected=$2 seen
  wait_for_pdf
  seen=$(pdf_lines "$pdf")
  if [ "$seen" != "$expected" ]; then
    printf -- '--- expected ---\n%s\n--- seen ---\n%s\n' "$expected" "$seen" >&2
    fail "the PDF of the $what does not hold the printed lines"
  fi
  [ "$(pdf_pages "$pdf")" = 1 ] || fail "the PDF of the $what has $(pdf_pages "$pdf") pages, not 1"
  mv "$pdf" "$scratch/$what.pdf"
}

# F8: title, name, first name, street, postcode and town, as a list.
key F8
wait_for "Postleitzahl"
key Space
for _ in 1 2 3 4 5; do
  key Down
  key Space
done
key Enter
wait_for "Normaldruck"
key Space
key Enter
wait_gone "Drucke gerade"
expect_pdf list "$(printf 'Herr\nAnna Meier\nWeg 1\n1000 Köln')"
echo "  the list print is a PDF"

# Drucken, Etikettendruck: the label in condensed print.
key M-r
wait_for "Etikettendruck"
key Down
key Down
key Enter
wait_gone "Drucke gerade"
expect_pdf labels "$(printf 'Herr\nMeier Anna\nWeg 1\n1000 Köln')"
echo "  the label print is a PDF"
screen_text | grep -qF "Drucker nicht bereit" && fail "a PDF that came out was reported as failed"
key M-q
wait_for "EXIT=0"
echo "  passed"
