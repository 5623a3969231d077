# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the rows of a CSV file as Python's csv module reads them: the row's
number (the header is 0), the column's name and the value in JSON, for every
value that is not empty. Usage: read_csv.py FILE"""
import csv
import json
import sys


def main(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    header = rows[0]
    print(f"0\tcolumns\t{json.dumps(header, ensure_ascii=False)}")
    for number, row in enumerate(rows[1:], start=1):
        if len(row) != len(header):
            print(f"{number}\tlength\t{len(row)}")
        for name, value in zip(header, row):
            if value:
                print(f"{number}\t{name}\t{json.dumps(value, ensure_ascii=False)}")


if __name__ == "__main__":
    main(sys.argv[1])
