// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal_cells.h"

#include "text/cp437.h"

namespace brevanto {

// Decides what a PC screen cell shows on the terminal, without keeping any state. Comparing cells
// runs characters through TerminalGlyph, which blanks control codes, and attributes through
// LookOf, while the cursor test reads the raw cell bytes.
bool IsControlCodePoint(char32_t code_point) { return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0); }

char32_t TerminalGlyph(std::uint8_t byte) {
  char32_t glyph = Cp437Glyph(byte);
  return IsControlCodePoint(glyph) ? U' ' : glyph;
}

bool CursorShown(const ScreenCells& cells, int column, int row) {
  // Must precede the indexing, since a position off the screen has no cell.
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return false;
  const int offset = CellOffset(column, row);
  const std::uint8_t character = cells[offset];
  const std::uint8_t attribute = cells[offset + 1];
  // 0x00 and 0xFF are drawn as blanks too.
  const bool blank = character == ' ' || character == 0x00 || character == 0xFF;
  // Bit 7 is blink, so the background has three bits and a bright foreground never matches: 0x11
  // matches, 0x19 compares 9 with 1.
  const bool colour_on_itself = (attribute & 0x0F) == ((attribute >> 4) & 0x07);
  return !(blank && colour_on_itself);
}

bool LookAlike(std::uint8_t character_a, std::uint8_t attribute_a, std::uint8_t character_b, std::uint8_t attribute_b,
               ColourDepth depth) {
  if (attribute_a == attribute_b && TerminalGlyph(character_a) == TerminalGlyph(character_b)) return true;
  const CellLook a = LookOf(attribute_a, depth);
  const CellLook b = LookOf(attribute_b, depth);
  // In monochrome, 'A' in 0x11 and 'B' in 0x22 both become reverse blanks and match.
  const char32_t glyph_a = a.hide_glyph ? U' ' : TerminalGlyph(character_a);
  const char32_t glyph_b = b.hide_glyph ? U' ' : TerminalGlyph(character_b);
  if (glyph_a != glyph_b) return false;
  const bool same_video = a.reverse == b.reverse && a.blink == b.blink;
  // Without colours a reverse blank shows its foreground: only the full look counts.
  if (glyph_a != U' ' || depth == ColourDepth::kMonochrome)
    return same_video && a.bold == b.bold && a.pair == b.pair && a.foreground == b.foreground &&
           a.background == b.background;
  // Pairs may differ here: at 256 colours, blanks in 0x17 and 0x1F have pairs 24 and 32 but one
  // background.
  return same_video && a.background == b.background;
}

}  // namespace brevanto
