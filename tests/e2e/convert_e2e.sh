#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real brevanto-convert. Its German help and version; an address
# file exported to standard output and imported again from standard input, byte
# for byte; wrong calls, bad input and a target it will not write, each with its
# exit code, and a report that shows control bytes visibly. Then a vCard
# imported into a new address file, which the program itself opens in tmux at
# 80 x 25 and shows on its form.
#
# Usage: convert_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: convert_e2e.sh BIN_DIR}" && pwd)
convert="$bin/brevanto-convert"
. "$(dirname "$0")/tmux_helpers.sh"
require_commands tmux python3

password=geheim
socket="brevanto-convert-e2e-$$"
work=$(mktemp -d)
scratch=$(mktemp -d)
cleanup() {
  end_tmux_and_remove "$work"
  rm -rf "$scratch"
}
trap cleanup EXIT

# Runs brevanto-convert; sets rc and err (standard error), output to $scratch/out.
run() {
  set +e
  "$convert" "$@" >"$scratch/out" 2>"$scratch/err"
  rc=$?
  set -e
  err=$(cat "$scratch/err")
}

run --help
[ "$rc" -eq 0 ] || fail "--help: exit $rc"
grep -qF "Aufruf: brevanto-convert export DATEI.QMD" "$scratch/out" || fail "--help shows no usage line"
grep -qF "Rückgabewerte:" "$scratch/out" || fail "--help shows no exit codes"
run --version
grep -qE "^brevanto-convert [0-9]" "$scratch/out" || fail "--version: $(cat "$scratch/out")"

# Two addresses with umlauts, a semicolon, a comma and a date of birth.
python3 - "$scratch/ALT.QMD" <<'WRITE'
import sys
order = [("PLZ", 4), ("GEBOREN", 8), ("TITEL", 15), ("TELPRIV", 20), ("TELBERUF", 20), ("ORT", 30),
         ("FAX", 30), ("FIRMA", 30), ("NAME", 30), ("VORNAME", 30), ("STRASSE", 30), ("BERUF", 30),
         ("BEMERK1", 40), ("BEMERK2", 40)]
def record(values):
    out = b""
    for name, capacity in order:
        out += bytes([capacity]) + values.get(name, "").encode("cp437").ljust(capacity, b" ")
    return out
with open(sys.argv[1], "wb") as f:
    f.write(record({"NAME": "Müller", "VORNAME": "Jürgen", "STRASSE": "Schönhauser Allee 12", "PLZ": "1043",
                    "ORT": "Berlin", "GEBOREN": "01.06.75", "BEMERK1": "Kunde; seit 1990, gern"}))
    f.write(record({"FIRMA": "Bäckerei Größe", "TELBERUF": "0211 555"}))
WRITE

for format in vcard3 vcard4 google outlook; do
  set +e
  "$convert" export "$scratch/ALT.QMD" --to "$format" | "$convert" import - "$scratch/NEU.QMD" --replace 2>"$scratch/err"
  codes=("${PIPESTATUS[@]}")
  set -e
  [ "${codes[0]}" -eq 0 ] && [ "${codes[1]}" -eq 0 ] || fail "$format through a pipe: exit ${codes[*]}, $(cat "$scratch/err")"
  cmp -s "$scratch/ALT.QMD" "$scratch/NEU.QMD" || fail "$format: the address file did not come back byte for byte"
done

run export "$scratch/ALT.QMD" --to pdf
[ "$rc" -eq 2 ] || fail "an unknown format: exit $rc"
printf 'BEGIN:VCARD\r\nN:A;;;;\r\nkaputt\r\nEND:VCARD\r\n' >"$scratch/kaputt.vcf"
run import "$scratch/kaputt.vcf" "$scratch/NEU.QMD"
[ "$rc" -eq 2 ] || fail "a broken vCard: exit $rc"
grep -qF "Zeile 3" <<<"$err" || fail "a broken vCard: the line is not named: $err"
cmp -s "$scratch/ALT.QMD" "$scratch/NEU.QMD" || fail "a broken vCard changed the address file"
echo "fremd" >"$scratch/fremd.txt"
ln -s "$scratch/fremd.txt" "$scratch/link.vcf"
run export "$scratch/ALT.QMD" -o "$scratch/link.vcf"
[ "$rc" -eq 3 ] || fail "a symbolic link as target: exit $rc"
[ "$(cat "$scratch/fremd.txt")" = "fremd" ] || fail "the export wrote through a symbolic link"

printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roth\033]0\\;titel\007;Lena;;;\r\nEND:VCARD\r\n' >"$scratch/steuer.vcf"
run import "$scratch/steuer.vcf" "$scratch/STEUER.QMD"
[ "$rc" -eq 1 ] || fail "a replaced character: exit $rc"
grep -qF 'Roth\x1B]0;titel\x07' <<<"$err" || fail "the report does not show the control bytes: $err"
LC_ALL=C grep -q $'\033' "$scratch/err" && fail "a raw escape byte reached standard error"

# A phone's vCard into a new address file, opened by the program itself.
printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\nTEL;HOME:030 1234567\r\nEND:VCARD\r\n' \
  >"$scratch/telefon.vcf"
run import "$scratch/telefon.vcf" "$work/kunden.qmd"
[ "$rc" -eq 0 ] || fail "the phone's vCard: exit $rc, $err"
[ -f "$work/KUNDEN.QMD" ] || fail "KUNDEN.QMD was not created"
echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null
tmx -f /dev/null new-session -d -s S -x 80 -y 25 -c "$work" \
  "env TERM=tmux-256color LANG=C.UTF-8 BREVANTO_SOUND=off BREVANTO_DRIVE_C='$work' '$bin/brevanto'; echo EXIT=\$?; sleep 30"
tmx set -sg escape-time 10
log_in "$password"
key F3
wait_for "KUNDEN  .QMD"
key Enter
wait_for "Jürgen"
wait_for "Müller"
wait_for "030 1234567"
wait_for "Datensatz :   1 von   1"
escape
wait_for "Datei - Manager"
key M-x
wait_for "BREVANTO  wurde ordnungsgemäß beendet"
wait_for "EXIT=0"
echo "convert e2e: ok"
