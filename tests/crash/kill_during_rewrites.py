#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Kills the real program with SIGKILL at random moments of its rewrites.

Each round starts build/bin/brevanto in a pseudo-terminal of 80 x 25 in a
working directory of its own (a password file made by brevanto-setup, drive C:
mapped there), logs in, opens KUNDEN.QMD (1000 addresses) and then sorts it by
name, deletes its first address, exports it (dBASE, Textomat PC or TextMaker)
or saves the notepad page, one of these at random, and kills the program a
random time after the key that starts the operation: from microseconds to
some milliseconds past the moment the operation was seen to end when it ran
undisturbed. Then the files are checked:

  - the address file holds exactly the old records or exactly the new ones;
  - the export file is absent or whole;
  - notiz.blk is the old page or the new one;
  - the password file is as it was, and the next round logs in with it.

Work files left behind by a kill (a ".bak", "sort.dat", a "$$$" file) are
expected: they are counted, not taken for corruption, and removed before the
next round starts. The kill delays come from a seeded generator, so a run can
be repeated; the moments the operations take are measured first, on the
machine the test runs on.

Usage: kill_during_rewrites.py BIN_DIR [--kills N] [--seed S] [--workers W]
"""

import argparse
import fcntl
import multiprocessing
import os
import pty
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

PASSWORD = "geheim"
RECORDS = 1000

# (capacity, offset) of the 14 fields of a record, as the file lays them out.
FIELDS = {1: (15, 14), 2: (30, 165), 3: (30, 196), 4: (30, 227), 5: (4, 0), 6: (30, 72), 7: (20, 30),
          8: (8, 5), 9: (30, 134), 10: (30, 258), 11: (30, 103), 12: (20, 51), 13: (40, 289), 14: (40, 330)}

# Keys as an xterm in keypad mode sends them.
F3, F6, F7 = b"\x1bOR", b"\x1b[17~", b"\x1b[18~"
DOWN, RETURN, ESC = b"\x1bOB", b"\r", b"\x1b"
ALT_L, ALT_N = b"\x1bl", b"\x1bn"

EXPORTS = [("KUNDEN.DBF", 0), ("KUNDEN.DAT", 1), ("KUNDEN.TM", 2)]  # file, place in the pick list
OPERATIONS = ["sort", "delete", "export", "notepad"]
# The files of a round that are no work files (LPT1.PRN: where the printer port goes).
KNOWN = {"BREVANTO.CFG", "KUNDEN.QMD", "NOTIZ.BLK", "LPT1.PRN"} | {name for name, _ in EXPORTS}


class Failure(Exception):
    pass


def record(values):
    out = bytearray(b" " * 371)
    for number, (capacity, offset) in FIELDS.items():
        text = values.get(number, "").encode("cp437")[:capacity]
        out[offset] = capacity
        out[offset + 1:offset + 1 + len(text)] = text
    return bytes(out)


def address_file():
    rng = random.Random(1000)
    return b"".join(record({1: "Frau" if i % 2 else "Herr", 2: "Name%05d" % rng.randrange(100000),
                            3: "Vorname %d" % i, 4: "Straße %d" % i, 5: "%04d" % (i % 10000), 6: "Köln",
                            13: "Bemerkung"}) for i in range(RECORDS))


def notepad_page(first_line):
    lines = [first_line] + ["Zeile %d" % k for k in range(2, 21)]
    return b"".join(bytes([50]) + line.ljust(50).encode("cp437") for line in lines)


OLD_ADDRESSES = address_file()
OLD_PAGE = notepad_page("alte Notiz")
TYPED_NOTE = "Neu!"  # typed over the start of the first line; "!" shows that it arrived


def files_by_upper_name(directory):
    return {name.upper(): name for name in os.listdir(directory)}


def read_upper(directory, upper_name):
    name = files_by_upper_name(directory).get(upper_name)
    if name is None:
        return None
    with open(os.path.join(directory, name), "rb") as f:
        return f.read()


class Program:
    """One run of brevanto in a pseudo-terminal of 80 x 25."""

    def __init__(self, bin_dir, work):
        self.output = bytearray()
        env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "BREVANTO_SOUND": "off", "HOME": work,
               "PATH": "/usr/bin:/bin", "BREVANTO_DRIVE_C": work}
        program = os.path.join(bin_dir, "brevanto")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:  # the child: the terminal's size, then the program
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
                os.chdir(work)
                os.execve(program, [program], env)
            finally:
                os._exit(127)

    def pump(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if ready:
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                data = b""
            if not data:
                raise Failure("the program ended on its own\n" + self.screen_tail())
            self.output.extend(data)

    def wait_for(self, text, timeout=15.0):
        """Waits until the text has been drawn since the last key (a word without blanks:
        the terminal layer draws runs of blanks as one erase)."""
        wanted = text.encode("utf-8")
        end = time.monotonic() + timeout
        while wanted not in self.output:
            if time.monotonic() > end:
                raise Failure("waited in vain for %r\n%s" % (text, self.screen_tail()))
            self.pump(0.05)

    def send(self, keys):
        self.output.clear()
        os.write(self.fd, keys)

    def kill(self):
        """SIGKILL; returns the wait status."""
        os.kill(self.pid, signal.SIGKILL)
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return status

    def screen_tail(self):
        return self.output[-600:].decode("utf-8", "replace").replace("\x1b", "^")


def log_in(program):
    program.wait_for("Passwort")
    program.send(PASSWORD.encode() + RETURN)
    program.wait_for("Öffnen")


def open_addresses(program):
    program.send(F3)
    program.wait_for("KUNDEN")
    program.send(RETURN)
    program.wait_for("Datensatz")


def prepare_operation(program, operation, export_place):
    """Drives the program to the point where one key starts the operation; returns that key."""
    open_addresses(program)
    if operation == "delete":
        program.send(ALT_L)
        program.wait_for("löschen")
        return b"j"
    program.send(ESC)
    program.wait_for("Öffnen")
    if operation == "sort":
        program.send(F6)
        program.wait_for("AUSWAHL")
        return DOWN + RETURN  # the second field: NAME
    if operation == "export":
        program.send(F7)
        program.wait_for("AUSWAHL")
        return DOWN * export_place + RETURN
    program.send(ALT_N)
    program.wait_for("NOTIZBLOCK")
    program.send(TYPED_NOTE.encode())
    program.wait_for("!")
    return ESC


def reset(work):
    """The working directory as every round begins: the old files, no others
    than the password file. Returns the names of the work files it found."""
    left_over = []
    for name in os.listdir(work):
        if name.upper() == "BREVANTO.CFG":
            continue
        if name.upper() not in KNOWN:
            left_over.append(name)
        path = os.path.join(work, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.unlink(path)
    with open(os.path.join(work, "KUNDEN.QMD"), "wb") as f:
        f.write(OLD_ADDRESSES)
    with open(os.path.join(work, "notiz.blk"), "wb") as f:
        f.write(OLD_PAGE)
    return left_over


def listing(work):
    entries = []
    for name in sorted(os.listdir(work)):
        try:
            st = os.lstat(os.path.join(work, name))
            entries.append((name, st.st_ino, st.st_size, st.st_mtime_ns))
        except FileNotFoundError:
            pass
    return tuple(entries)


def masked(upper_name, data):
    """The export's bytes without what depends on the day: the date of a dBASE header."""
    if data is not None and upper_name.endswith(".DBF") and len(data) >= 4:
        return data[:1] + b"\0\0\0" + data[4:]
    return data


def calibrate(bin_dir, work, operation, export_place):
    """Runs the operation undisturbed: the files it leaves, and the moments (seconds after its
    key) at which the working directory first and last changed."""
    reset(work)
    program = Program(bin_dir, work)
    try:
        log_in(program)
        key = prepare_operation(program, operation, export_place)
        before = listing(work)
        changes = []
        program.send(key)
        start = time.perf_counter()
        last = before
        # Watch the directory until it has stood still for 0.3 s.
        while True:
            now = listing(work)
            t = time.perf_counter() - start
            if now != last:
                changes.append(t)
                last = now
            if changes and t - changes[-1] > 0.3:
                break
            if t > 15:
                raise Failure("%s changed no file within 15 s" % operation)
            program.pump(0)
    finally:
        program.kill()
    images = {name: read_upper(work, name) for name in KNOWN}
    return images, changes[0], changes[-1]


def check_round(work, operation, expected, old_password):
    """The files after a kill. Returns None when they are sound, else what is wrong."""
    addresses = read_upper(work, "KUNDEN.QMD")
    if addresses != OLD_ADDRESSES and addresses != expected["KUNDEN.QMD"]:
        size = "missing" if addresses is None else "%d bytes" % len(addresses)
        return "KUNDEN.QMD is neither the old nor the new file (%s)" % size
    page = read_upper(work, "NOTIZ.BLK")
    if page != OLD_PAGE and page != expected["NOTIZ.BLK"]:
        return "notiz.blk is neither the old nor the new page"
    for name, _ in EXPORTS:
        data = read_upper(work, name)
        if data is not None and masked(name, data) != masked(name, expected[name]):
            return "%s is there but not whole (%d bytes)" % (name, len(data))
    if read_upper(work, "BREVANTO.CFG") != old_password:
        return "the password file changed"
    return None


def worker(task):
    bin_dir, kills, seed, number, base = task
    rng = random.Random(seed * 1000 + number)
    work = tempfile.mkdtemp(prefix="kill-%d-" % number, dir=base)
    setup = subprocess.run([os.path.join(bin_dir, "brevanto-setup"), work], input=PASSWORD + "\n",
                           capture_output=True, text=True)
    if setup.returncode != 0:
        return {"error": "brevanto-setup failed: " + setup.stderr}
    old_password = read_upper(work, "BREVANTO.CFG")

    # The undisturbed runs: what each operation writes, and when.
    expected, windows = {}, {}
    for operation in OPERATIONS:
        places = [place for _, place in EXPORTS] if operation == "export" else [0]
        for place in places:
            # Twice: a single look can miss a step on a busy machine.
            try:
                images, first, last = calibrate(bin_dir, work, operation, place)
                images_again, first_again, last_again = calibrate(bin_dir, work, operation, place)
            except Failure as failure:
                return {"error": "the undisturbed %s failed: %s" % (operation, failure)}
            if {k: masked(k, v) for k, v in images_again.items()} != {k: masked(k, v) for k, v in images.items()}:
                return {"error": "two undisturbed runs of the %s left different files" % operation}
            expected[(operation, place)] = images
            windows[(operation, place)] = (min(first, first_again), max(last, last_again))
    if expected[("sort", 0)]["KUNDEN.QMD"] == OLD_ADDRESSES:
        return {"error": "the undisturbed sort left the file as it was"}
    if expected[("delete", 0)]["KUNDEN.QMD"] != OLD_ADDRESSES[371:]:
        return {"error": "the undisturbed delete did not remove the first address"}
    if expected[("notepad", 0)]["NOTIZ.BLK"] != notepad_page(TYPED_NOTE + " Notiz"):
        return {"error": "the undisturbed notepad did not save the typed page"}
    for name, place in EXPORTS:
        if not expected[("export", place)][name]:
            return {"error": "the undisturbed export wrote no " + name}

    stats = {"kills": 0, "corrupt": 0, "old": 0, "new": 0, "left_over": 0, "failures": [], "names": set(),
             "by_operation": {operation: [0, 0, 0] for operation in OPERATIONS},  # old, new, work files left
             "windows": {"%s%s" % (op, place if op == "export" else ""): w for (op, place), w in windows.items()}}
    reset(work)
    for _ in range(kills):
        operation = rng.choice(OPERATIONS)
        place = rng.choice([p for _, p in EXPORTS]) if operation == "export" else 0
        first, last = windows[(operation, place)]
        # Most kills fall around the stretch in which the files changed, the
        # rest anywhere from the key on.
        if rng.random() < 0.75:
            delay = rng.uniform(max(0.0, first - 0.002), last + 0.002)
        else:
            delay = rng.uniform(0.0, last * 1.3 + 0.001)
        program = Program(bin_dir, work)
        try:
            log_in(program)  # also proves that the password still logs in
            key = prepare_operation(program, operation, place)
        except Failure as failure:
            program.kill()
            stats["failures"].append("%s: %s" % (operation, failure))
            stats["corrupt"] += 1
            break
        os.write(program.fd, key)
        deadline = time.perf_counter() + delay
        while time.perf_counter() < deadline:
            pass
        status = program.kill()
        stats["kills"] += 1
        if not os.WIFSIGNALED(status) or os.WTERMSIG(status) != signal.SIGKILL:
            stats["failures"].append("%s: the program ended before the kill (status %d)" % (operation, status))
            stats["corrupt"] += 1
        elif problem := check_round(work, operation, expected[(operation, place)], old_password):
            stats["corrupt"] += 1
            stats["failures"].append("%s after %.6f s: %s" % (operation, delay, problem))
        else:
            changed = (read_upper(work, "KUNDEN.QMD") != OLD_ADDRESSES or read_upper(work, "NOTIZ.BLK") != OLD_PAGE
                       or any(read_upper(work, name) is not None for name, _ in EXPORTS))
            stats["new" if changed else "old"] += 1
            stats["by_operation"][operation][1 if changed else 0] += 1
        left_over = reset(work)
        stats["left_over"] += len(left_over)
        stats["by_operation"][operation][2] += len(left_over)
        stats["names"].update(name.upper() for name in left_over)

    # At the end the password still logs in, and the program ends in order.
    reset(work)
    program = Program(bin_dir, work)
    try:
        log_in(program)
        program.send(b"\x1bx")
        program.wait_for("beendet")
    except Failure as failure:
        stats["failures"].append("last login: %s" % failure)
        stats["corrupt"] += 1
    finally:
        program.kill()
    shutil.rmtree(work, ignore_errors=True)
    return stats


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bin_dir")
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--workers", type=int, default=3)
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin_dir)
    # On a RAM disk when there is one: the flushes cost nothing there, so the
    # kills land among the steps of the rewrite rather than in one long flush.
    base = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    base = tempfile.mkdtemp(prefix="brevanto-kills-", dir=base)
    workers = max(1, min(args.workers, args.kills))
    shares = [args.kills // workers + (1 if i < args.kills % workers else 0) for i in range(workers)]
    started = time.monotonic()
    try:
        with multiprocessing.Pool(workers) as pool:
            results = pool.map(worker, [(bin_dir, share, args.seed, i, base) for i, share in enumerate(shares)])
    finally:
        shutil.rmtree(base, ignore_errors=True)
    errors = [r["error"] for r in results if "error" in r]
    if errors:
        print("kill test: " + "; ".join(errors), file=sys.stderr)
        return 1
    total = {key: sum(r[key] for r in results) for key in ("kills", "corrupt", "old", "new", "left_over")}
    for r in results[:1]:
        print("kill test: undisturbed, the files changed from ... to ... s after the key: " +
              ", ".join("%s %.4f-%.4f" % (op, a, b) for op, (a, b) in sorted(r["windows"].items())))
    for operation in OPERATIONS:
        old, new, left = (sum(r["by_operation"][operation][k] for r in results) for k in range(3))
        print("kill test: %-8s old %4d, new %4d, work files left %4d" % (operation, old, new, left))
    print("kill test: work files seen: " + ", ".join(sorted(set().union(*(r["names"] for r in results)))))
    print("kill test: %(kills)d kills, %(corrupt)d corrupt; files found old %(old)d, new %(new)d; "
          "%(left_over)d work files left over" % total + " (%.0f s)" % (time.monotonic() - started))
    for r in results:
        for failure in r["failures"][:10]:
            print("  " + failure, file=sys.stderr)
    return 0 if total["corrupt"] == 0 and total["kills"] == args.kills else 1


if __name__ == "__main__":
    sys.exit(main())
