// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 decoder: its well-formed sequences of one to four octets, each kind
// of malformed one, and sequences cut by the end of the text; and the place
// where a text can be cut without splitting a sequence; the control code points.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "text/utf8.h"

namespace brevanto {

namespace {

std::string Shown(std::string_view bytes) {
  std::string out;
  char hex[5];
  for (const char c : bytes) {
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
    out += hex;
  }
  return out;
}

TEST(Utf8Decoder, WellFormedSequencesGiveTheirCodePointAndLength) {
  struct Case {
    std::string_view bytes;
    char32_t code_point;
    std::size_t length;
  } cases[] = {
      {std::string_view("\x00", 1), 0x00, 1},
      {"A", U'A', 1},
      {"\x7F", 0x7F, 1},
      {"\xC2\x80", 0x80, 2},  // the smallest of two octets
      {"\xC3\xA4", U'ä', 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},  // the smallest of three octets
      {"\xE2\x82\xAC", U'€', 3},
      {"\xED\x9F\xBF", 0xD7FF, 3},  // just below the surrogates
      {"\xEE\x80\x80", 0xE000, 3},  // just above them
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},  // the smallest of four octets
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},  // the last code point
      {"\xC3\xA4xyz", U'ä', 2},           // what follows is not read
  };
  for (const Case& c : cases) {
    char32_t cp = 0xFFFFFFFF;
    EXPECT_EQ(DecodeUtf8(c.bytes, 0, cp), c.length) << Shown(c.bytes);
    EXPECT_EQ(cp, c.code_point) << Shown(c.bytes);
  }
}

TEST(Utf8Decoder, MalformedSequencesHaveNoLength) {
  struct Case {
    std::string_view bytes;
    const char* kind;
  } cases[] = {
      {"\x80", "a continuation byte where a character begins"},
      {"\xBF\x80", "a continuation byte where a character begins"},
      {"\xF8\x88\x80\x80\x80", "the lead of five octets"},
      {"\xFC\x84\x80\x80\x80\x80", "the lead of six octets"},
      {"\xFE\x80", "a byte that leads nothing"},
      {"\xFF\x80", "a byte that leads nothing"},
      {"\xC3\x41", "the second octet no continuation"},
      {"\xE2\x82\x41", "the third octet no continuation"},
      {"\xF0\x9F\x98\x41", "the fourth octet no continuation"},
      {"\xE2\x41\xAC", "a character in the middle"},
      {"\xE2\xC3\xA4", "a new lead in the middle"},
      {"\xC0\x80", "overlong U+0000"},
      {"\xC0\xAF", "overlong '/'"},
      {"\xC1\xBF", "overlong U+007F"},
      {"\xE0\x80\xAF", "overlong '/' in three octets"},
      {"\xE0\x9F\xBF", "overlong U+07FF"},
      {"\xF0\x80\x80\xAF", "overlong '/' in four octets"},
      {"\xF0\x8F\xBF\xBF", "overlong U+FFFF"},
      {"\xED\xA0\x80", "the first surrogate"},
      {"\xED\xBF\xBF", "the last surrogate"},
      {"\xF4\x90\x80\x80", "U+110000"},
      {"\xF7\xBF\xBF\xBF", "the largest of four octets"},
  };
  for (const Case& c : cases) {
    char32_t cp = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, 0, cp), 0u) << c.kind << ": " << Shown(c.bytes);
  }
}

TEST(Utf8Decoder, SequencesCutByTheEndHaveNoLength) {
  // Every well-formed sequence of two to four octets after a letter, the text
  // cut after each of its octets but the last: the rest still lies in memory
  // behind the end and must not be read.
  for (const std::string_view whole : {"x\xC3\xA4", "x\xE2\x82\xAC", "x\xF0\x9F\x98\x80"}) {
    char32_t cp = 0;
    for (std::size_t end = 2; end < whole.size(); ++end) {
      const std::string_view cut = whole.substr(0, end);
      EXPECT_EQ(DecodeUtf8(cut, 1, cp), 0u) << Shown(cut);
      EXPECT_EQ(DecodeUtf8(cut, 0, cp), 1u) << Shown(cut);
    }
    EXPECT_EQ(DecodeUtf8(whole, 1, cp), whole.size() - 1) << Shown(whole);
  }
}

TEST(Utf8Cut, TheCutStepsBackOnlyOutOfASequence) {
  struct Case {
    std::string_view text;
    std::size_t at;
    std::size_t cut;
  } cases[] = {
      {"", 0, 0},
      {"abc", 0, 0},
      {"abc", 2, 2},
      {"abc", 3, 3},        // the end
      {"abc", 9, 3},        // beyond the end: the end
      {"a\xC3\xA4", 2, 1},  // inside the two octets of "ä": before them
      {"a\xC3\xA4", 3, 3},  // right after them: nothing to step back
      {"a\xC3\xA4"
       "b",
       3, 3},                       // right after them, a letter at the cut
      {"a\xC3\xA4\xC3\xA4", 3, 3},  // right after them, the next character at the cut
      {"a\xE2\x82\xAC", 2, 1},      // inside the three octets of "€", after each of them
      {"a\xE2\x82\xAC", 3, 1},
      {"a\xE2\x82\xAC", 4, 4},
      {"a\xF0\x9F\x98\x80"
       "b",
       2, 1},  // inside the four octets of U+1F600
      {"a\xF0\x9F\x98\x80"
       "b",
       3, 1},
      {"a\xF0\x9F\x98\x80"
       "b",
       4, 1},
      {"a\xF0\x9F\x98\x80"
       "b",
       5, 5},
      {"\xC3\xA4", 1, 0},      // inside the first character: nothing is left
      {"\x80\x80\x80", 2, 0},  // continuation bytes alone
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8CutAt(c.text, c.at), c.cut) << Shown(c.text) << " at " << c.at;
}

TEST(Utf8ControlCodePoint, C0DelAndC1AreControlsTheirNeighboursAreNot) {
  for (const char32_t c : {0x00, 0x09, 0x1B, 0x1F, 0x7F, 0x80, 0x85, 0x9B, 0x9F})
    EXPECT_TRUE(IsControlCodePoint(c)) << std::hex << static_cast<unsigned>(c);
  for (const char32_t c : {0x20, 0x41, 0x7E, 0xA0, 0xE4, 0x2028, 0x10FFFF})
    EXPECT_FALSE(IsControlCodePoint(c)) << std::hex << static_cast<unsigned>(c);
}

}  // namespace

}  // namespace brevanto
