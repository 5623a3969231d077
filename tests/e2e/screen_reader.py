# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the real program on a pseudo-terminal of 80 x 25 under one TERM and
reads what it sends with pyte, an independent terminal emulator.

It moves the highlight through the menus, keeps the screen that the
incremental updates built, then makes the program draw everything anew (a
resize and back) on a second, empty emulated screen, and compares the two
cell by cell as a user sees them: the glyph, its background, and for anything
but a blank its foreground and brightness. It also checks the highlighted item
and its neighbours directly.

Usage: screen_reader.py BIN_DIR TERM PASSWORD WORK_DIR
"""

import array
import fcntl
import os
import platform
import select
import struct
import subprocess
import sys
import termios
import time

import pyte

COLUMNS, ROWS = 80, 25

# The system calls in which the program waits for a key (poll and its kin, read), by machine:
# /proc/PID/syscall names the one a sleeping process is in by its number.
WAITING_CALLS = {"x86_64": {0, 7, 23, 232, 270, 271, 281}, "aarch64": {63, 72, 73, 22}}


def take_terminal():
    """In the child: the pseudo-terminal becomes its controlling terminal, so
    that a resize reaches the program as SIGWINCH."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Program:
    def __init__(self, bin_dir, term, work):
        self.master, slave = os.openpty()
        # Kept open to see how many typed bytes the program has not read yet.
        self.slave = os.dup(slave)
        self.resize(COLUMNS, ROWS)
        env = dict(os.environ, TERM=term, LANG="C.UTF-8", BREVANTO_SOUND="off")
        env.pop("TERMINFO", None)
        self.process = subprocess.Popen([os.path.join(bin_dir, "brevanto")], cwd=work, env=env,
                                        stdin=slave, stdout=slave, stderr=slave,
                                        start_new_session=True, close_fds=True,
                                        preexec_fn=take_terminal)
        os.close(slave)
        self.new_screen()

    def new_screen(self):
        self.screen = pyte.Screen(COLUMNS, ROWS)
        self.stream = pyte.ByteStream(self.screen)

    def resize(self, columns, rows):
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def pump(self, seconds):
        """Feeds what arrives to the emulated screen; True when anything came."""
        ready, _, _ = select.select([self.master], [], [], seconds)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        self.stream.feed(data)
        return bool(data)

    def unread_input(self):
        count = array.array("i", [0])
        fcntl.ioctl(self.slave, termios.FIONREAD, count)
        return count[0]

    def waits_for_a_key(self):
        """True while the program sleeps in a poll or read of the terminal."""
        try:
            with open(f"/proc/{self.process.pid}/syscall", encoding="ascii") as f:
                fields = f.read().split()
        except OSError:
            return False
        calls = WAITING_CALLS.get(platform.machine())
        if calls is None:
            fail(f"no table of waiting system calls for {platform.machine()}")
        return bool(fields) and fields[0].isdigit() and int(fields[0]) in calls

    def settle(self):
        """Reads what the program sends until it has taken every typed byte, drawn
        everything and sleeps again waiting for the next key."""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.pump(0.02):
                continue
            if self.unread_input() == 0 and self.waits_for_a_key() and not self.pump(0):
                return
        fail("the program did not come back to wait for a key", self)

    def text(self):
        return "\n".join(self.screen.display)

    def wait_for(self, text):
        deadline = time.monotonic() + 10
        while text not in self.text():
            if time.monotonic() > deadline:
                fail(f"waited in vain for: {text}", self)
            self.pump(0.1)
        self.settle()

    def type(self, keys):
        os.write(self.master, keys)
        self.settle()

    def cells(self):
        return [[self.screen.buffer[row][column] for column in range(COLUMNS)] for row in range(ROWS)]

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        os.close(self.master)
        os.close(self.slave)


def fail(message, program=None):
    print(f"FAIL: {message}", file=sys.stderr)
    if program is not None:
        print("--- screen ---", file=sys.stderr)
        print(program.text(), file=sys.stderr)
        program.end()
    sys.exit(1)


# What a user sees of a cell: a blank shows only its background. (pyte keeps
# no blink.)
def visible(cell):
    if cell.data == " " and not cell.reverse:
        return (" ", cell.bg)
    return (cell.data, cell.fg, cell.bg, cell.bold, cell.reverse)


BLACK = ("black", "000000")
GREEN = ("green", "00af00")
YELLOWS = ("ffff5f",)  # the 256-colour yellow; with 8 colours it is bold brown


def is_yellow(cell):
    return cell.fg in YELLOWS or (cell.fg == "brown" and cell.bold)


ITEMS = [" Öffnen           F3", " Neu Öffnen      ^F3", " Datei - Manager  F2",
         " Datensicherung   F4", " Rücksicherung    F5"]
ITEM_COLUMN = 5  # 1-based: the box of the first menu stands at column 2


def check_menu(program, cells, highlighted):
    for number, item in enumerate(ITEMS, start=1):
        row = cells[2 + number]  # item k stands on row 3 + k
        text = "".join(cell.data for cell in row[ITEM_COLUMN - 1:ITEM_COLUMN - 1 + len(item)])
        if text != item:
            fail(f"row {3 + number} shows {text!r}, expected {item!r}", program)
        for cell in row[ITEM_COLUMN - 1:ITEM_COLUMN - 1 + len(item)]:
            if number == highlighted:
                wrong = cell.bg not in BLACK or (cell.data != " " and not is_yellow(cell))
            else:
                wrong = cell.bg not in GREEN or (cell.data != " " and cell.fg not in BLACK)
            if wrong:
                fail(f"item {number} ({'highlighted' if number == highlighted else 'plain'}) has "
                     f"{cell.data!r} in {cell.fg} on {cell.bg}, bold {cell.bold}", program)
        # The right border and the blank beside it stay black on green.
        border = row[ITEM_COLUMN - 1 + len(item) + 2]
        beside = row[ITEM_COLUMN - 1 + len(item) + 3]
        if border.data != "║" or border.bg not in GREEN or beside.data != " " or beside.bg not in GREEN:
            fail(f"the border of row {3 + number} is {border.data!r} on {border.bg}, "
                 f"then {beside.data!r} on {beside.bg}", program)


def main():
    bin_dir, term, password, work = sys.argv[1:5]
    program = Program(bin_dir, term, work)
    program.wait_for("Bitte Passwort eingeben")
    program.type(password.encode() + b"\r")
    program.wait_for("ALT + N = Notizblock")

    down, up, right, left = b"\033[B", b"\033[A", b"\033[C", b"\033[D"
    program.type(b"\033d")
    program.wait_for("Datensicherung")
    highlighted = 1
    # Down and Up, past both ends, to the next menu and back.
    for keys, expected in [(down, 2), (down, 3), (up, 2), (up, 1), (up, 5), (down, 1), (down, 2),
                           (right, None), (down, None), (left, 1), (down, 2), (down, 3)]:
        program.type(keys)
        if expected is None:
            continue
        highlighted = expected
        check_menu(program, program.cells(), highlighted)
    built = program.cells()

    # Everything drawn anew from the same state, on an empty emulated screen.
    program.resize(COLUMNS + 1, ROWS + 1)
    program.settle()
    program.new_screen()
    program.resize(COLUMNS, ROWS)
    program.settle()
    drawn = program.cells()
    if "ALT + N = Notizblock" not in program.text():
        fail("the full redraw did not arrive", program)
    check_menu(program, drawn, highlighted)
    for row in range(ROWS):
        for column in range(COLUMNS):
            if visible(built[row][column]) != visible(drawn[row][column]):
                fail(f"cell {column + 1},{row + 1} after the updates: {visible(built[row][column])}, "
                     f"drawn in full: {visible(drawn[row][column])}", program)
    program.end()
    print(f"{term}: the updated screen matches the full one")


if __name__ == "__main__":
    main()
