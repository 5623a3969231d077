// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's character set: what it shows, the stand-ins, and the bytes it
// sends turned into characters without losing one.
#include "host/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevanto {

namespace {

std::vector<char32_t> Decoded(InputDecoder& decoder, const std::string& bytes, bool flush = true) {
  std::vector<char32_t> characters;
  for (char byte : bytes)
    for (char32_t c : decoder.Feed(static_cast<std::uint8_t>(byte))) characters.push_back(c);
  if (flush)
    for (char32_t c : decoder.Flush()) characters.push_back(c);
  return characters;
}

TEST(TerminalCharset, EachSetShowsWhatItHasAndAStandInForTheRest) {
  struct Case {
    const char* codeset;
    char32_t character;
    ShownGlyph shown;
  } cases[] = {
      {"UTF-8", U'═', {U'═', 0}},
      {"UTF-8", U'€', {U'€', 0}},
      {"ISO-8859-1", U'ü', {U'ü', 0}},
      {"ISO-8859-1", U'ß', {U'ß', 0}},
      {"ISO-8859-1", U'°', {U'°', 0}},
      {"ISO-8859-1", U'═', {U'=', 'q'}},  // lines: the line drawing set, else ASCII
      {"ISO-8859-1", U'║', {U'|', 'x'}},
      {"ISO-8859-1", U'╔', {U'+', 'l'}},
      {"ISO-8859-1", U'┘', {U'+', 'j'}},
      {"ISO-8859-1", U'▒', {U'#', 'a'}},
      {"ISO-8859-1", U'█', {U'#', '0'}},
      {"ISO-8859-1", U'↑', {U'^', '-'}},
      {"ISO-8859-1", U'≥', {U'>', 'z'}},
      {"ISO-8859-1", U'‚', {U',', 0}},  // iconv's one-character transliteration
      {"ISO-8859-1", U'☺', {U'?', 0}},  // nothing near: "?"
      {"ISO-8859-15", U'€', {U'€', 0}},
      {"ISO-8859-15", U'ä', {U'ä', 0}},
      {"ISO-8859-15", U'½', {U'?', 0}},  // "1/2" does not fit one cell
      {"ANSI_X3.4-1968", U'A', {U'A', 0}},
      {"ANSI_X3.4-1968", U'─', {U'-', 'q'}},
  };
  for (const Case& c : cases) {
    TerminalCharset charset(c.codeset);
    const ShownGlyph shown = charset.Shown(c.character);
    EXPECT_EQ(shown.character, c.shown.character) << c.codeset << " U+" << std::hex << int(c.character);
    EXPECT_EQ(shown.line_drawing, c.shown.line_drawing) << c.codeset << " U+" << std::hex << int(c.character);
  }
  EXPECT_TRUE(TerminalCharset("UTF-8").IsUtf8());
  EXPECT_TRUE(TerminalCharset("utf8").IsUtf8());
  EXPECT_FALSE(TerminalCharset("ISO-8859-1").IsUtf8());
}

TEST(InputDecoder, TheBytesOfEachSetBecomeItsCharacters) {
  struct Case {
    const char* codeset;
    std::string bytes;
    std::u32string characters;
  } cases[] = {
      {"UTF-8",
       "A\xc3\xbc"
       "B\xc3\x9f"
       "C",
       U"AüBßC"},
      {"UTF-8", "\xe2\x82\xac\xe2\x80\x93", U"€–"},
      {"ISO-8859-1",
       "A\xfc"
       "B\xdf"
       "CDEFG",
       U"AüBßCDEFG"},
      {"ISO-8859-15", "\xa4\xe4", U"€ä"},
      {"CP850", "\x81\xe1", U"üß"},
      {"KOI8-R", "\xc1", U"а"},
      // Bytes that are no character of the set count as Windows-1252 and take
      // nothing with them: a Latin-1 terminal in a UTF-8 session.
      {"UTF-8",
       "A\xfc"
       "B\xdf"
       "CDEFG",
       U"AüBßCDEFG"},
      {"UTF-8",
       "\xc3"
       "A",
       U"ÃA"},  // a character broken off
      {"UTF-8",
       "\xe2\x82"
       "x",
       U"â‚x"},  // two bytes of three, then a letter
      {"UTF-8", "\x80\x84\x96", U"€„–"},
      {"UTF-8", "\xc3", U"Ã"},  // unfinished at the end: given up, not lost
      {"UTF-8",
       "\x1b"
       "n",
       U"\x1bn"},  // Esc and a letter stay as they are
  };
  for (const Case& c : cases) {
    InputDecoder decoder(c.codeset);
    const std::vector<char32_t> got = Decoded(decoder, c.bytes);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), c.characters) << c.codeset << " " << c.bytes;
    EXPECT_FALSE(decoder.Pending());
  }
}

TEST(InputDecoder, ACharacterWaitsForItsRestAndComesOutWhole) {
  InputDecoder decoder("UTF-8");
  EXPECT_TRUE(decoder.Feed(0xE2).empty());
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(decoder.Feed(0x82).empty());
  EXPECT_EQ(decoder.Feed(0xAC), std::vector<char32_t>{U'€'});
  EXPECT_FALSE(decoder.Pending());
}

TEST(InputDecoder, NoKeyOfALongBurstIsLost) {
  // 1000 keys with umlauts, as a Latin-1 terminal sends them in one burst, read
  // in a Latin-1 and in a UTF-8 session.
  std::string latin1;
  std::u32string expected;
  const std::string pieces =
      "A\xfc"
      "b\xdf"
      "C\xe4"
      "d\xf6"
      "E\xdc";
  const std::u32string characters = U"AübßCädöEÜ";
  for (int i = 0; i < 100; ++i) {
    latin1 += pieces;
    expected += characters;
  }
  for (const char* codeset : {"ISO-8859-1", "UTF-8"}) {
    InputDecoder decoder(codeset);
    const std::vector<char32_t> got = Decoded(decoder, latin1);
    EXPECT_EQ(got.size(), 1000u) << codeset;
    EXPECT_EQ(std::u32string(got.begin(), got.end()), expected) << codeset;
  }
}

TEST(InputDecoder, AnUnknownSetStillDeliversEveryByte) {
  InputDecoder decoder("NO-SUCH-SET");
  const std::vector<char32_t> got = Decoded(decoder, "a\xfc");
  EXPECT_EQ(std::u32string(got.begin(), got.end()), U"aü");
}

}  // namespace

}  // namespace brevanto
