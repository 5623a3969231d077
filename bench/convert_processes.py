#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""brevanto-convert as a user runs it, beside abook --convert on the same
contacts in the same run: the export of 2000 addresses as an address book holds
them to vCard and the import of those cards, each the median wall time of a
number of runs of the whole process, and abook's time for the same direction
(its own address book to vCard, the vCards to its address book), the commands run
in turns. Beside them the floor (bench/convert_floor.cpp): the same start, input
read and target written and flushed, without the conversion. Then the peak
memory and the size of standard error of an import of one value of 10 MB and of
100 MB, as a multiple of the input.

Usage: convert_processes.py BIN_DIR [RUNS]   (BIN_DIR holds brevanto-convert and convert_floor)"""
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ORDER = [("PLZ", 4), ("GEBOREN", 8), ("TITEL", 15), ("TELPRIV", 20), ("TELBERUF", 20), ("ORT", 30), ("FAX", 30),
         ("FIRMA", 30), ("NAME", 30), ("VORNAME", 30), ("STRASSE", 30), ("BERUF", 30), ("BEMERK1", 40),
         ("BEMERK2", 40)]


def record(values):
    return b"".join(bytes([c]) + values.get(n, "").encode("cp437").ljust(c, b" ") for n, c in ORDER)


def typical_addresses(count):
    """Addresses as an address book holds them: names, a street, a phone, now and then more."""
    rnd = random.Random(7)
    names = ["Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker", "Schulz", "Hoffmann"]
    given = ["Anna", "Jürgen", "Lena", "Ida", "Ole", "Hans", "Eva", "Karl", "Maria", "Jan"]
    out = []
    for k in range(count):
        values = {"NAME": rnd.choice(names), "VORNAME": rnd.choice(given), "STRASSE": f"Weg {k % 97 + 1}",
                  "PLZ": f"{1000 + k % 8999}", "ORT": rnd.choice(["Berlin", "Köln", "Kiel"]),
                  "TELPRIV": f"030 {100000 + k}"}
        if k % 3 == 0:
            values["BEMERK1"] = f"E-Mail: person{k}@example.org"
        if k % 5 == 0:
            values["GEBOREN"] = f"{k % 28 + 1:02d}.{k % 12 + 1:02d}.{k % 90 + 10:02d}"
        if k % 7 == 0:
            values["FIRMA"] = "Stadtwerke"
        out.append(record(values))
    return b"".join(out)


def run(argv, env=None):
    """Runs a program; its wall time, processor time, peak memory (KiB), standard error and exit code."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    err = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, err, os.waitstatus_to_exitcode(status)


def side_by_side(commands, runs):
    """The median wall and processor times, in milliseconds, of runs of each command, run in turns
    (one run of each, then the next round), so that a machine that gets slower or faster in
    between weighs on all of them alike."""
    results = {name: [] for name in commands}
    for _ in range(runs):
        for name, (argv, env) in commands.items():
            results[name].append(run(argv, env))
    return {name: (statistics.median(r[0] for r in rs) * 1000, statistics.median(r[1] for r in rs) * 1000)
            for name, rs in results.items()}


def compare(what, ours, theirs, floor, abook_start):
    print(f"  {what}: brevanto-convert {ours[0]:.1f} ms ({ours[1]:.1f} ms processor), "
          f"abook {theirs[0]:.1f} ms ({theirs[1]:.1f} ms processor): {ours[0] / theirs[0]:.2f} x abook's wall time, "
          f"{ours[1] / theirs[1]:.2f} x its processor time")
    print(f"    the floor (the same start, read and write, flushed alike, no conversion) {floor[0]:.1f} ms: "
          f"the conversion beyond it {ours[0] - floor[0]:.1f} ms; abook beyond its start on an empty input "
          f"({abook_start[0]:.1f} ms) {theirs[0] - abook_start[0]:.1f} ms")


def main(bin_dir, runs):
    convert = os.path.join(bin_dir, "brevanto-convert")
    floor = os.path.join(bin_dir, "convert_floor")
    work = tempfile.mkdtemp(prefix="convert-processes-")
    try:
        env = dict(os.environ, HOME=work)
        qmd, cards, book = (os.path.join(work, n) for n in ("TYPISCH.QMD", "typisch.vcf", "abook.book"))
        with open(qmd, "wb") as f:
            f.write(typical_addresses(2000))
        subprocess.run([convert, "export", qmd, "-o", cards], check=True)
        if shutil.which("abook"):
            subprocess.run(["abook", "--convert", "--informat", "vcard", "--infile", cards, "--outformat", "abook",
                            "--outfile", book], check=True, env=env)
            empty_book = os.path.join(work, "leer.book")
            open(empty_book, "w").close()
            size = str(os.path.getsize(cards))
            commands = {
                "ours export": ([convert, "export", qmd, "-o", os.path.join(work, "out.vcf")], None),
                "floor export": ([floor, "export", qmd, size, os.path.join(work, "floor.vcf")], None),
                "ours stdout": ([convert, "export", qmd], None),
                "floor stdout": ([floor, "export", qmd, size], None),
                "abook export": (["abook", "--convert", "--informat", "abook", "--infile", book, "--outformat",
                                  "vcard", "--outfile", os.path.join(work, "abook.vcf")], env),
                "abook start": (["abook", "--convert", "--informat", "abook", "--infile", empty_book, "--outformat",
                                 "vcard", "--outfile", os.path.join(work, "leer.vcf")], env),
                "ours import": ([convert, "import", cards, os.path.join(work, "NEU.QMD"), "--replace"], None),
                "floor import": ([floor, "import", cards, os.path.join(work, "BODEN.QMD"), "2000"], None),
                "abook import": (["abook", "--convert", "--informat", "vcard", "--infile", cards, "--outformat",
                                  "abook", "--outfile", os.path.join(work, "neu.book")], env),
            }
            t = side_by_side(commands, runs)
            print(f"2000 addresses, median of {runs} runs of each process, run in turns (brevanto-convert flushes "
                  f"its target to the disk, abook does not):")
            compare("export to a vCard file", t["ours export"], t["abook export"], t["floor export"], t["abook start"])
            compare("export to standard output", t["ours stdout"], t["abook export"], t["floor stdout"],
                    t["abook start"])
            compare("import of the vCards", t["ours import"], t["abook import"], t["floor import"], t["abook start"])
        else:
            print("abook is not installed: no comparison (scripts/install-deps installs it)")
        for megabytes in (10, 100):
            path = os.path.join(work, f"wert{megabytes}.vcf")
            with open(path, "w", encoding="utf-8") as f:
                f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roth;Lena;;;\r\nNOTE:" + "ä" * (megabytes * 1024 * 1024 // 2) +
                        "\r\nEND:VCARD\r\n")
            size = os.path.getsize(path)
            _, _, peak, err, code = run([convert, "import", path, os.path.join(work, "WERT.QMD"), "--replace"])
            print(f"  one value of {megabytes} MB: exit {code}, peak memory {peak / 1024:.0f} MiB"
                  f" ({peak * 1024 / size:.1f} x the input), standard error {len(err)} bytes")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 15)
