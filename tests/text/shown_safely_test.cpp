// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from outside as brevanto-print shows them on a terminal.
#include "text/shown_safely.h"

#include <gtest/gtest.h>

namespace brevanto {

namespace {

// Feeds ShownSafely valid text, control characters and malformed UTF-8, and compares the result
// with what a terminal should be given. Valid sequences pass unchanged, while each byte of a
// control character or malformed sequence becomes its own question mark.
TEST(ShownSafely, ControlCharactersAndBrokenUtf8BecomeQuestionMarks) {
  struct Case {
    const char* name;
    // A std::string, so that a case can hold a zero byte, given with its explicit length of 9.
    std::string text;
    std::string shown;
  };
  // The three C1 controls take two bytes each and so give six question marks; U+00A0, just past
  // that range, stays.
  const Case cases[] = {
      {"plain ASCII stays", "liste.pdf", "liste.pdf"},
      {"empty stays empty", "", ""},
      {"two-byte UTF-8 stays", "K\xc3\xb6ln", "K\xc3\xb6ln"},
      {"three-byte UTF-8 stays", "\xe2\x82\xac", "\xe2\x82\xac"},
      {"four-byte UTF-8 stays", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"the highest code point stays", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"C0 controls and DEL", std::string("a\x1b[2J\t\x7f\0b", 9), "a?[2J???b"},
      {"C1 controls, byte by byte", "\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "??????\xc2\xa0"},
      {"a lone continuation byte",
       "a\x80"
       "b",
       "a?b"},
      {"a lead byte that begins no form", "\xf8\x88\x80\x80\x80", "?????"},
      {"a sequence cut short at the end", "a\xe2\x82", "a??"},
      {"a sequence cut short in the middle",
       "\xe2\x82"
       "a",
       "??a"},
      {"an over-long two-byte form", "\xc0\xaf", "??"},
      {"an over-long three-byte form", "\xe0\x80\xaf", "???"},
      {"an over-long four-byte form", "\xf0\x80\x80\xaf", "????"},
      {"a surrogate", "\xed\xa0\x80", "???"},
      {"beyond Unicode", "\xf4\x90\x80\x80", "????"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownSafely(c.text), c.shown) << c.name;
}

}  // namespace

}  // namespace brevanto
