# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints a dBASE table as Debian's python3-dbf reads it: the field names, then
one JSON list of values per record. Used by the export tests as an independent
reader. Usage: python3 read_dbf.py TABLE.DBF"""
import json
import sys

import dbf

table = dbf.Table(sys.argv[1], codepage="cp437")
table.open(dbf.READ_ONLY)
print(json.dumps(list(table.field_names)))
for record in table:
    print(json.dumps([record[name] for name in table.field_names], ensure_ascii=False))
table.close()
