# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the cards of a vCard file as Debian's python3-vobject reads them, one
line per value: the card's number, the property and its value in JSON, so
that a test can compare them with the addresses. Usage: read_vcards.py FILE"""
import json
import sys

import vobject


def show(number, key, value):
    print(f"{number}\t{key}\t{json.dumps(value, ensure_ascii=False)}")


def main(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    for number, card in enumerate(vobject.readComponents(text), start=1):
        show(number, "version", card.version.value)
        n = card.n.value
        show(number, "n", [n.family, n.given, n.additional, n.prefix, n.suffix])
        show(number, "fn", card.fn.value)
        for child in card.getChildren():
            name = child.name.lower()
            if name in ("version", "n", "fn"):
                continue
            if name == "adr":
                a = child.value
                show(number, "adr", [sorted(t.upper() for t in child.params.get("TYPE", [])),
                                     a.street, a.city, a.code])
            elif name == "tel":
                types = []
                for t in child.params.get("TYPE", []):
                    types.extend(part.upper() for part in t.split(","))
                show(number, "tel", [sorted(types), child.value])
            elif name == "org":
                show(number, "org", child.value)
            else:
                show(number, name, child.value)


if __name__ == "__main__":
    main(sys.argv[1])
