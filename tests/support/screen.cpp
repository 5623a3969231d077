// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/screen.h"

#include "text/cp437.h"

namespace brevanto {

// Reads the console's cells back as text and colours, with columns and rows counted from 1. A
// row's CP437 bytes are gathered first and converted to UTF-8 together, so the result can have
// more bytes than cells. Columns past the right edge are left out.
std::string RowText(const Console& console, int row, int from_column, int to_column) {
  std::string bytes;
  for (int column = from_column; column <= to_column && column <= kScreenColumns; ++column)
    bytes += static_cast<char>(console.CharAt(column, row));
  return Utf8FromCp437(bytes);
}

std::string RowText(const Console& console, int row) { return RowText(console, row, 1, kScreenColumns); }

std::string ScreenDump(const Console& console) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) out += RowText(console, row) + "\n";
  return out;
}

int ForegroundAt(const Console& console, int column, int row) { return console.AttributeAt(column, row) & 0x0F; }
// Attribute 0x9E gives foreground 14, background 1 and blinking; the mask 7 keeps the blink bit
// out of the background.
int BackgroundAt(const Console& console, int column, int row) { return (console.AttributeAt(column, row) >> 4) & 7; }
bool BlinkAt(const Console& console, int column, int row) { return console.AttributeAt(column, row) & 0x80; }

bool CursorHidden(const Console& console) {
  int c = console.CursorColumn(), r = console.CursorRow();
  return console.CharAt(c, r) == ' ' && ForegroundAt(console, c, r) == BackgroundAt(console, c, r);
}

}  // namespace brevanto
