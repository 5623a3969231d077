#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program in a Latin-1 terminal (de_DE.ISO-8859-1,
# TERM=linux), through a pseudo-terminal: the menus come in Latin-1 and never
# in UTF-8, a burst of typed umlauts reaches the notepad whole, and the orderly
# exit clears the screen (white on black) before its text, in Latin-1 too. The
# password has an umlaut, given to brevanto-setup in Latin-1 as well.
#
# Usage: latin1_e2e.sh BIN_DIR
set -euo pipefail
bin=$(cd "${1:?usage: latin1_e2e.sh BIN_DIR}" && pwd)
if ! locale -a 2>/dev/null | grep -qix 'de_DE.iso88591'; then
  echo "skipped: no locale de_DE.ISO-8859-1 (scripts/install-deps makes it)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'K\366ln\n' | LC_ALL=de_DE.ISO-8859-1 "$bin/brevanto-setup" "$work" >/dev/null  # "Köln"
/usr/bin/python3 - "$bin/brevanto" "$work" <<'PY'
import os, pty, select, struct, sys, fcntl, termios, time

program, work = sys.argv[1], sys.argv[2]
pid, fd = pty.fork()
if pid == 0:
    os.chdir(work)
    env = dict(os.environ, TERM="linux", LANG="de_DE.ISO-8859-1", LC_ALL="de_DE.ISO-8859-1", BREVANTO_SOUND="off")
    os.execve(program, [program], env)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
out = b""

def fail(message):
    print("FAIL: " + message)
    print(repr(out[-2000:]))
    sys.exit(1)

def read_for(seconds):
    global out
    end = time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                data = os.read(fd, 65536)
            except OSError:
                return
            if not data:
                return
            out += data

def wait_for(text, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        if text in out:
            return
        read_for(0.1)
    fail("waited in vain for %r" % text)

wait_for(b"eingeben:")  # "Bitte Passwort eingeben:", word by word in its colours
os.write(fd, b"k\xf6ln\r")  # "köln": the password, in either case
wait_for(b"\xd6ffnen")  # "Öffnen" in Latin-1
os.write(fd, b"\x1bn")
wait_for(b"NOTIZBLOCK")
os.write(fd, b"A\xfcB\xdfCDEFG")  # "AüBßCDEFG" in one burst
read_for(0.3)
os.write(fd, b"\x1b")
read_for(0.3)
os.write(fd, b"\x1bx")
wait_for(b"beendet")
read_for(0.3)
_, status = os.waitpid(pid, 0)
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    fail("exit status %r" % status)
for utf8 in (b"\xc3", b"\xe2\x95"):
    if utf8 in out:
        fail("UTF-8 in a Latin-1 terminal: %r" % utf8)
page = open(os.path.join(work, "NOTIZ.BLK"), "rb").read()
if page[1:10] != b"A\x81B\xe1CDEFG":
    fail("the notepad holds %r" % page[:12])
tail = out[out.rfind(b"\x1b[H\x1b[J"):]
if b"\x1b[40m" not in out[out.rfind(b"\x1b[H\x1b[J") - 40:] or b"ordnungsgem\xe4\xdf beendet" not in tail:
    fail("the exit text does not stand alone on a cleared screen in Latin-1")
print("latin1 e2e: all passed")
PY
