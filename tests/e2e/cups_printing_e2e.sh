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
# 3. BREVANTO_PRINTER="|brevanto-print --labels 3x8 ... --lp ..." to the
#    private CUPS: 30 labels come as one PDF job of 2 sheets (pdfinfo) with
#    every label's lines inside its own cell (pdftotext -bbox), titled with the
#    print's name and the address file; then a list of 30 addresses on Letter
#    paper: as many sheets as on A4, every line on its sheet.
#
# Usage: cups_printing_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: cups_printing_e2e.sh BIN_DIR}" && pwd)
here=$(dirname "$0")
. "$here/tmux_helpers.sh"
. "$here/private_cups.sh"
. "$here/printing_helpers.sh"
# Without CUPS installed there is nothing to print to (scripts/install-deps installs it).
require_commands tmux cupsd lpadmin lpstat lp pdftotext pdfinfo python3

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
end_tmux_server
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

echo "run 3: brevanto-print --labels and --paper letter through the private CUPS"
end_tmux_server
start_private_cups "$cups_dir/run3"
margin=4.5,0,4.5,0
start_printing_program "|$bin/brevanto-print --margin $margin --labels 3x8 --lp -h $cups_server -d $cups_queue"
write_numbered_addresses "$work/ETIKETT.QMD" 30
open_address_file ETIKETT
print_labels
wait_for_jobs 1
label_job="$cups_jobs/$(cups_job_files | sed -n 1p)"
[ "$(pdf_pages "$label_job")" = 2 ] || fail "30 labels on 3 x 8 are $(pdf_pages "$label_job") sheets, not 2"
[ "$(cat "$cups_titles/$(cups_job_files | sed -n 1p)")" = "Etikettendruck ETIKETT.QMD" ] ||
  fail "the job's title is \"$(cat "$cups_titles/$(cups_job_files | sed -n 1p)")\""
# Every word of address n lies inside cell (n - 1) mod 24 of sheet (n - 1) / 24.
pdftotext -bbox "$label_job" - | python3 -c '
import re, sys
width, height, top = 595.2756, 841.8898, 4.5 * 72 / 25.4
cell_w, cell_h = width / 3, (height - 2 * top) / 8
page, seen, bad = -1, set(), []
for line in sys.stdin:
    if "<page " in line:
        page += 1
    m = re.search(r"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>", line)
    if not m or m.group(5) == "1000" or not re.search(r"[0-9]", m.group(5)):
        continue
    n = int(re.search(r"[0-9]+", m.group(5)).group(0))
    x0, y0, x1, y1 = map(float, m.groups()[:4])
    cell = (n - 1) % 24
    left, upper = (cell % 3) * cell_w, top + (cell // 3) * cell_h
    seen.add(n)
    if page != (n - 1) // 24 or x0 < left - 0.5 or x1 > left + cell_w + 0.5 or y0 < upper - 0.5 or y1 > upper + cell_h + 0.5:
        bad.append((m.group(5), page, x0, y0))
if bad or len(seen) != 30:
    sys.exit("labels outside their cells: %r, labels seen: %d" % (bad[:5], len(seen)))
' || fail "a label is not inside its own cell"
echo "  30 labels, 2 sheets, each label in its cell"
key M-q
wait_for "EXIT=0"
end_tmux_server

# A list of NAME, VORNAME and PLZ: 21 addresses to a page of 64 lines; Letter
# with 10 mm margins holds 61 at 6 lines per inch, so its lines stand closer.
for paper in a4 letter; do
  start_printing_program "|$bin/brevanto-print --paper $paper --lp -h $cups_server -d $cups_queue"
  write_numbered_addresses "$work/ETIKETT.QMD" 30
  open_address_file ETIKETT
  key F8
  wait_for "Postleitzahl"
  for k in Down Space Down Space Down Down Space; do key $k; done
  key Enter
  wait_for "Normaldruck"
  key Space
  key Enter
  wait_gone "Etikettdruck"
  wait_gone "Drucke gerade"
  jobs_so_far=$(cups_job_files | wc -l)
  wait_for_jobs "$jobs_so_far"
  key M-q
  wait_for "EXIT=0"
  end_tmux_server
done
a4_job="$cups_jobs/$(cups_job_files | sed -n 2p)"
letter_job="$cups_jobs/$(cups_job_files | sed -n 3p)"
pdfinfo "$letter_job" | grep -q "612 x 792 pts (letter)" || fail "the Letter list is not on Letter paper"
[ "$(pdf_pages "$a4_job")" = 2 ] || fail "the A4 list has $(pdf_pages "$a4_job") sheets, not 2"
[ "$(pdf_pages "$letter_job")" = "$(pdf_pages "$a4_job")" ] ||
  fail "the Letter list has $(pdf_pages "$letter_job") sheets, the A4 one $(pdf_pages "$a4_job")"
# The 21st address ends the first sheet, the 22nd begins the second.
pdftotext -f 1 -l 1 "$letter_job" - | grep -q "Name21" || fail "address 21 is not on the first Letter sheet"
pdftotext -f 2 -l 2 "$letter_job" - | grep -q "Name22" || fail "address 22 is not on the second Letter sheet"
grep -qF "mit 6 Zeilen je Zoll nicht auf das Blatt (Platz für 61 Zeilen)" "$scratch/state/brevanto/drucker.log" ||
  fail "the closer lines are not in the print log"
echo "  a list on Letter: as many sheets as on A4"
stop_private_cups
echo "  passed"
