#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: an address file to a real CardDAV server and back. brevanto-convert
# exports it as a vdir; vdirsyncer uploads it to a private Radicale on the
# loopback with storage of its own; a second vdirsyncer collection reads the
# server back and python3-vobject compares every card with the export field by
# field. Then a card changed on the server comes back through a sync, and
# brevanto-convert import DIR FILE.QMD --replace takes the change into the
# address file.
#
# Usage: convert_carddav_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: convert_carddav_e2e.sh BIN_DIR}" && pwd)
convert="$bin/brevanto-convert"
python=/usr/bin/python3  # Debian's Python, with Debian's radicale and vobject
for command in vdirsyncer curl "$python"; do
  command -v "$command" >/dev/null 2>&1 || { echo "skipped: $command is not installed"; exit 0; }
done
"$python" -c 'import radicale, vobject' 2>/dev/null || { echo "skipped: radicale or python3-vobject is not installed"; exit 0; }

work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/radicale.log" ] && tail -20 "$work/radicale.log" >&2
  exit 1
}

# Four addresses: umlauts, an e-mail address with a label, a mobile number, a
# GEBOREN that is no date, a remark that reads "Geboren:", a firm alone.
"$python" - "$work/PRIVAT.QMD" <<'WRITE'
import sys
order = [("PLZ", 4), ("GEBOREN", 8), ("TITEL", 15), ("TELPRIV", 20), ("TELBERUF", 20), ("ORT", 30),
         ("FAX", 30), ("FIRMA", 30), ("NAME", 30), ("VORNAME", 30), ("STRASSE", 30), ("BERUF", 30),
         ("BEMERK1", 40), ("BEMERK2", 40)]
def record(values):
    return b"".join(bytes([c]) + values.get(n, "").encode("cp437").ljust(c, b" ") for n, c in order)
with open(sys.argv[1], "wb") as f:
    f.write(record({"NAME": "Müller", "VORNAME": "Jürgen", "STRASSE": "Schönhauser Allee 12", "PLZ": "1043",
                    "ORT": "Berlin", "GEBOREN": "01.06.75", "TELPRIV": "030 1234567",
                    "BEMERK1": "E-Mail (Arbeit): jm@example.org", "BEMERK2": "Mobil: 0171 2345678"}))
    f.write(record({"NAME": "Roth", "VORNAME": "Lena", "GEBOREN": "unbek.", "BEMERK1": "Geboren: in Wien",
                    "TELBERUF": "0211 555"}))
    f.write(record({"FIRMA": "Bäckerei Größe", "FAX": "0211 556", "BEMERK2": "E-Mail: info@example.org"}))
    f.write(record({"NAME": "Kühn", "VORNAME": "Ida", "TITEL": "Dr.", "BERUF": "Ärztin", "GEBOREN": "28.08.49"}))
WRITE

mkdir -p "$work/vdir"
"$convert" export "$work/PRIVAT.QMD" --to vdir -o "$work/vdir/adressen" 2>"$work/err" || fail "export: $(cat "$work/err")"
[ "$(ls "$work/vdir/adressen" | wc -l)" -eq 4 ] || fail "the vdir does not hold four cards: $(ls "$work/vdir/adressen")"

port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/radicale.conf" <<CONF
[server]
hosts = 127.0.0.1:$port
[auth]
type = none
[storage]
filesystem_folder = $work/store
[rights]
type = owner_only
[logging]
level = warning
CONF
"$python" -m radicale --config "$work/radicale.conf" >"$work/radicale.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/" 2>/dev/null | grep -q 302 && break
  sleep 0.1
done
curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/" | grep -q 302 || fail "Radicale does not answer"

# One pair uploads the vdir, another reads the server into a second vdir.
pair() {  # NAME LOCAL_DIR COLLECTIONS
  cat <<CONF
[general]
status_path = "$work/status-$1/"

[pair $1]
a = "$1_lokal"
b = "$1_server"
collections = [$3]
conflict_resolution = "a wins"

[storage $1_lokal]
type = "filesystem"
path = "$2/"
fileext = ".vcf"

[storage $1_server]
type = "carddav"
url = "http://127.0.0.1:$port/"
username = "buero"
password = "x"
CONF
}
pair hin "$work/vdir" '"from a"' >"$work/hin.conf"
mkdir -p "$work/kopie"
pair her "$work/kopie" '"from b"' >"$work/her.conf"
sync() {  # CONF
  vdirsyncer -c "$1" discover < <(yes) >"$work/sync.log" 2>&1 || fail "vdirsyncer discover: $(cat "$work/sync.log")"
  vdirsyncer -c "$1" sync >>"$work/sync.log" 2>&1 || fail "vdirsyncer sync: $(cat "$work/sync.log")"
}
sync "$work/hin.conf"
[ "$(ls "$work/store/collection-root/buero/adressen/"*.vcf | wc -l)" -eq 4 ] || fail "the server does not hold four cards"
sync "$work/her.conf"

# Every card the server gives back is the card exported, value for value.
"$python" - "$work/vdir/adressen" "$work/kopie/adressen" <<'COMPARE' || fail "the server's cards differ from the export"
import os, sys
import vobject

def cards(directory):
    out = {}
    for name in os.listdir(directory):
        if not name.endswith(".vcf"):
            continue
        with open(os.path.join(directory, name), encoding="utf-8") as f:
            card = vobject.readOne(f.read())
        values = sorted((child.name, child.group or "", repr(child.value), repr(sorted(child.params.items())))
                        for child in card.getChildren())
        out[card.uid.value] = values
    return out

exported, served = cards(sys.argv[1]), cards(sys.argv[2])
if sorted(exported) != sorted(served):
    sys.exit(f"UIDs: {sorted(exported)} != {sorted(served)}")
for uid, values in exported.items():
    if values != served[uid]:
        sys.exit(f"{uid}: {values} != {served[uid]}")
print(f"{len(exported)} cards alike")
COMPARE

# A card changed on the server (a new mobile number, as a phone would write it) comes back.
uid=$(grep -l "^N:Roth;" "$work/vdir/adressen/"*.vcf | xargs -n1 basename | sed 's/\.vcf$//')
[ -n "$uid" ] || fail "no card for Roth"
sed 's/^TEL;TYPE=WORK,VOICE:0211 555/TEL;TYPE=WORK,VOICE:0211 999/' "$work/vdir/adressen/$uid.vcf" >"$work/geaendert.vcf"
code=$(curl -s -o /dev/null -w '%{http_code}' -u buero:x -X PUT -H "Content-Type: text/vcard" \
  --data-binary @"$work/geaendert.vcf" "http://127.0.0.1:$port/buero/adressen/$uid.vcf")
[ "$code" = 201 ] || [ "$code" = 204 ] || fail "PUT of the changed card: HTTP $code"
sync "$work/hin.conf"
grep -q "0211 999" "$work/vdir/adressen/$uid.vcf" || fail "the changed card did not come back into the vdir"
"$convert" import "$work/vdir/adressen" "$work/PRIVAT.QMD" --replace 2>"$work/err" || fail "import: $(cat "$work/err")"
grep -qF "4 Adressen übernommen" "$work/err" || fail "import: $(cat "$work/err")"
"$convert" export "$work/PRIVAT.QMD" --to google >"$work/zurueck.csv"
"$python" - "$work/zurueck.csv" <<'CHECK' || fail "the address file does not hold the change: $(cat "$work/zurueck.csv")"
import csv, sys
rows = {r["Last Name"] or r["Organization Name"]: r for r in csv.DictReader(open(sys.argv[1], encoding="utf-8"))}
assert rows["Roth"]["Phone 2 - Value"] == "0211 999", rows["Roth"]
assert rows["Roth"]["Notes"] == "Geboren: in Wien\nX-BREVANTO-GEBOREN: unbek.", rows["Roth"]["Notes"]
assert rows["Müller"]["E-mail 1 - Value"] == "jm@example.org" and rows["Müller"]["E-mail 1 - Label"] == "Arbeit"
assert rows["Müller"]["Phone 4 - Value"] == "0171 2345678", rows["Müller"]
assert rows["Müller"]["Birthday"] == "1975-06-01", rows["Müller"]
assert rows["Bäckerei Größe"]["E-mail 1 - Value"] == "info@example.org", rows["Bäckerei Größe"]
assert rows["Kühn"]["Birthday"] == "1949-08-28", rows["Kühn"]
CHECK
echo "convert carddav e2e: ok"
