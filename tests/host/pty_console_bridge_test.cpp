// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/pty_console_bridge.h"

#include <gtest/gtest.h>

#include "support/console_fixture.h"

namespace brevanto {

namespace {

using ChildOutputTest = ConsoleTest;

std::string Trimmed(std::string row) { return row.erase(row.find_last_not_of(' ') + 1); }

TEST_F(ChildOutputTest, TextAndLineControls) {
  struct Case {
    std::string output;
    std::string row1, row2;
    int column, row;
  };
  const Case cases[] = {
      {"abc\r\ndef", "abc", "def", 4, 2},
      {"abc\ndef", "abc", "def", 4, 2},
      {"abcd\rX", "Xbcd", "", 2, 1},
      {"abc\b\bX", "aXc", "", 3, 1},
      {"\b\bab", "ab", "", 3, 1},
      {"abc\b \b", "ab", "", 3, 1},  // the terminal's echo of an erase
      {"a\tb", "a       b", "", 10, 1},
      {"12345678\tx", "12345678        x", "", 18, 1},
      {"Gr\xc3\xbc\xc3\x9f"
       "e \xe2\x95\x94",
       "Grüße ╔", "", 8, 1},
      {"\xe2\x82\xac!", "?!", "", 3, 1},  // no CP437 form
      {"a\xff"
       "b\xc3"
       "c",
       "a?b?c", "", 6, 1},  // not UTF-8
      // Overlong forms, surrogates and numbers beyond Unicode are not UTF-8
      // either: no glyph may come in through a second spelling.
      {"\xf0\x82\x98\xba!", "?!", "", 3, 1},     // U+263A in four bytes
      {"\xc1\x81\xe0\x81\x81", "??", "", 3, 1},  // "A" in two and three bytes
      {"\xed\xa0\x80|\xf4\x90\x80\x80", "?|?", "", 4, 1},
      {"\x1b[1;31mrot\x1b[0m\x1b]0;title\x07!", "rot!", "", 5, 1},
      {"a\x01\x7f"
       "b",
       "ab", "", 3, 1},
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    ChildOutputWriter writer(console);
    writer.Write(c.output);
    EXPECT_EQ(Trimmed(RowText(console, 1)), c.row1) << c.output;
    EXPECT_EQ(Trimmed(RowText(console, 2)), c.row2) << c.output;
    EXPECT_EQ(console.CursorColumn(), c.column) << c.output;
    EXPECT_EQ(console.CursorRow(), c.row) << c.output;
  }
}

TEST_F(ChildOutputTest, CharactersSplitBetweenReadsAreWrittenWhole) {
  ChildOutputWriter writer(console);
  std::string text = "\xc3\xa4\xe2\x95\x90\x1b[0mx";
  for (char c : text) writer.Write(std::string(1, c));
  EXPECT_EQ(RowText(console, 1, 1, 3), "ä═x");
}

TEST_F(ChildOutputTest, ScrollsAtTheBottomAndWrapsAfterColumn80) {
  console.SetColours(kYellow, kBlack);
  console.ClearScreen();
  ChildOutputWriter writer(console);
  console.GotoCell(1, 25);
  writer.Write(std::string(85, 'x') + "\r\nende");
  EXPECT_EQ(RowText(console, 23), std::string(80, 'x'));
  EXPECT_EQ(RowText(console, 24, 1, 6), "xxxxx ");
  EXPECT_EQ(RowText(console, 25, 1, 5), "ende ");
  EXPECT_EQ(ForegroundAt(console, 1, 25), kYellow);
}

TEST_F(ChildOutputTest, BellIsAShortTone) {
  ChildOutputWriter writer(console);
  writer.Write("\a");
  EXPECT_EQ(sound.Frequencies().size(), 1u);
  EXPECT_EQ(RowText(console, 1, 1, 1), " ");
}

TEST(KeyBytesForChild, KeysAsATerminalSendsThem) {
  const std::pair<std::uint8_t, std::string> cases[] = {
      {'j', "j"}, {'N', "N"}, {13, "\r"}, {8, "\x7f"}, {27, "\x1b"}, {3, "\x03"}, {0x84, "ä"}, {0xE1, "ß"}, {0, ""},
  };
  for (const auto& [key, bytes] : cases) EXPECT_EQ(KeyBytesForChild(key), bytes) << int(key);
}

}  // namespace

}  // namespace brevanto
