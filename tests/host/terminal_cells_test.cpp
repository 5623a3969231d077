// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal_cells.h"

#include <gtest/gtest.h>

#include <set>

#include "text/cp437.h"

namespace brevanto {

namespace {

TEST(TerminalGlyph, EveryByteIsDrawnNeverSentAsAControl) {
  std::set<char32_t> glyphs;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t glyph = TerminalGlyph(static_cast<std::uint8_t>(byte));
    EXPECT_FALSE(IsControlCodePoint(glyph)) << byte;
    glyphs.insert(glyph);
  }
  // Only 0x00 and the blank share a glyph.
  EXPECT_EQ(glyphs.size(), 255u);
  EXPECT_EQ(TerminalGlyph(0x00), U' ');
  EXPECT_EQ(TerminalGlyph(0x01), U'☺');
  EXPECT_EQ(TerminalGlyph(0x0D), U'♪');
  EXPECT_EQ(TerminalGlyph(0x1B), U'←');
  EXPECT_EQ(TerminalGlyph(0x7F), U'⌂');
  EXPECT_EQ(TerminalGlyph(0x84), U'ä');
  EXPECT_EQ(TerminalGlyph(0xE1), U'ß');
  EXPECT_EQ(TerminalGlyph(0xB1), U'▒');
}

TEST(TerminalGlyph, ControlCodePoints) {
  for (char32_t c : {U'\0', U'\x1b', U'\x1f', U'\x7f', U'\x80', U'\x9b', U'\x9f'}) EXPECT_TRUE(IsControlCodePoint(c));
  for (char32_t c : {U' ', U'~', U'\xa0', U'ä', U'☺'}) EXPECT_FALSE(IsControlCodePoint(c));
}

ScreenCells WithCell(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  ScreenCells cells{};
  for (int i = 0; i < kScreenBytes; i += 2) {
    cells[i] = 'x';
    cells[i + 1] = 0x07;
  }
  cells[CellOffset(column, row)] = character;
  cells[CellOffset(column, row) + 1] = attribute;
  return cells;
}

TEST(CursorShown, SwitchedOffOnlyOnABlankInColourOnColour) {
  struct Case {
    std::uint8_t character, attribute;
    bool shown;
  };
  const Case cases[] = {
      {' ', 0x22, false},                                           // HideCursorAt with colour 2
      {' ', 0x11, false},  {' ', 0x00, false}, {' ', 0xA2, false},  // the blink bit does not matter
      {0x00, 0x77, false},                                          // drawn as a blank too
      {0xFF, 0x44, false}, {' ', 0x0A, true},                       // light green on black: different colours
      {' ', 0x2A, true},                                            // 10 is not 2: the bright bit counts
      {' ', 0x17, true},   {'x', 0x22, true},                       // not a blank
      {0xDB, 0x22, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorShown(WithCell(27, 6, c.character, c.attribute), 27, 6), c.shown)
        << int(c.character) << "/" << int(c.attribute);
  }
}

TEST(CursorShown, OffTheScreenIsNotShown) {
  ScreenCells cells = WithCell(1, 1, 'x', 0x07);
  EXPECT_TRUE(CursorShown(cells, 80, 25));
  EXPECT_FALSE(CursorShown(cells, 0, 1));
  EXPECT_FALSE(CursorShown(cells, 81, 1));
  EXPECT_FALSE(CursorShown(cells, 1, 26));
}

TEST(LookAlike, ABlanksForegroundDoesNotShowInColour) {
  struct Case {
    std::uint8_t character_a, attribute_a, character_b, attribute_b;
    bool k256, k8, monochrome;
  };
  const Case cases[] = {
      {' ', 0x20, ' ', 0x22, true, true, true},     // where a menu hides the cursor: green on green
      {' ', 0x20, ' ', 0x2E, true, true, false},    // bright foreground on a blank (bold with 8 colours)
      {0x00, 0x17, ' ', 0x1F, true, true, false},   // 0x00 is drawn as a blank too
      {' ', 0x20, ' ', 0x10, false, false, true},   // another background shows (mono: both reverse)
      {' ', 0x20, ' ', 0xA0, false, false, false},  // blink is not taken for invisible
      {'x', 0x20, 'x', 0x22, false, false, false},  // a glyph shows its foreground (mono: hidden once)
      {'x', 0x20, 'y', 0x20, false, false, false},  {'x', 0x1E, 'x', 0x1E, true, true, true},
      {' ', 0x07, 0xFF, 0x07, false, false, false},  // a no-break space is another glyph
      {' ', 0x07, ' ', 0x0F, true, true, false},     // bold blank on black: monochrome keeps the full look
      {'a', 0x77, 'b', 0x77, false, false, true},    // colour on itself is a blank without colours
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookAlike(c.character_a, c.attribute_a, c.character_b, c.attribute_b, ColourDepth::k256), c.k256)
        << int(c.character_a) << "/" << int(c.attribute_a) << " " << int(c.character_b) << "/" << int(c.attribute_b);
    EXPECT_EQ(LookAlike(c.character_a, c.attribute_a, c.character_b, c.attribute_b, ColourDepth::k16), c.k256)
        << int(c.attribute_a) << " " << int(c.attribute_b);
    EXPECT_EQ(LookAlike(c.character_a, c.attribute_a, c.character_b, c.attribute_b, ColourDepth::k8), c.k8)
        << int(c.attribute_a) << " " << int(c.attribute_b);
    EXPECT_EQ(LookAlike(c.character_a, c.attribute_a, c.character_b, c.attribute_b, ColourDepth::kMonochrome),
              c.monochrome)
        << int(c.attribute_a) << " " << int(c.attribute_b);
  }
}

}  // namespace

}  // namespace brevanto
