#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a screenshot that xwd wrote (ZPixmap, 24 or 32 bits a pixel), for the
xterm tests: the colour of a pixel, how many pixels have a colour, or the
picture as PNG for a person to look at.

  xwd_image.py FILE pixel X Y       prints "R G B"
  xwd_image.py FILE count RRGGBB    prints how many pixels have the colour
  xwd_image.py FILE png OUT.png     writes the picture as PNG
"""
import struct
import sys
import zlib


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise SystemExit("xwd_image: only ZPixmap pictures of 24 or 32 bits a pixel")
    start = header_size + ncolors * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line: start + y * bytes_per_line + width * step]
        row = bytearray()
        for x in range(width):
            value = int.from_bytes(line[x * step: x * step + step], order)
            for mask, s in zip((red_mask, green_mask, blue_mask), shifts):
                row.append((value & mask) >> s)
        rows.append(bytes(row))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        block = kind + body
        return struct.pack(">I", len(body)) + block + struct.pack(">I", zlib.crc32(block) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    width, height, rows = read_xwd(argv[1])
    if argv[2] == "pixel":
        x, y = int(argv[3]), int(argv[4])
        print(*rows[y][x * 3: x * 3 + 3])
    elif argv[2] == "count":
        colour = bytes.fromhex(argv[3])
        print(sum(sum(1 for x in range(width) if row[x * 3: x * 3 + 3] == colour) for row in rows))
    elif argv[2] == "png":
        write_png(argv[3], width, height, rows)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
