// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/field_text.h"

#include <gtest/gtest.h>

namespace brevanto {

namespace {

// Positions count from 1, so 3 is the last character of "abc". Behind the end the gap is not
// filled: position 9 gives the same "abcX" as position 4.
TEST(FieldText, ReplaceInsideKeepsTheLengthBehindTheEndAppends) {
  struct Case {
    std::string text;
    int position;
    std::string expected;
  };
  const Case cases[] = {
      {"abc", 1, "Xbc"},  {"abc", 3, "abX"}, {"abc", 4, "abcX"},  // just behind the end
      {"abc", 9, "abcX"},                                         // far behind the end: still at the end
      {"", 1, "X"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ReplaceCharAt(text, c.position, 'X');
    EXPECT_EQ(text, c.expected) << c.text << " @" << c.position;
  }
}

TEST(FieldText, DeleteBehindTheEndDeletesNothing) {
  std::string text = "abc";
  DeleteCharAt(text, 4);
  EXPECT_EQ(text, "abc");
  DeleteAndPad(text, 2);
  EXPECT_EQ(text, "ac ");
  // Nothing stands at 7 to delete, yet the blank is still appended, so the text grows from three
  // characters to four.
  DeleteAndPad(text, 7);
  EXPECT_EQ(text, "ac  ");
}

TEST(FieldText, InsertKeepingLengthDropsTheLastCharacter) {
  std::string text = "abcd";
  InsertKeepingLength(text, 2, 'X');
  EXPECT_EQ(text, "aXbc");
  InsertKeepingLength(text, 9, 'Y');  // appended and dropped again
  EXPECT_EQ(text, "aXbc");
}

TEST(FieldText, TextsNeverGrowBeyond255Characters) {
  std::string text(255, 'a');
  ReplaceCharAt(text, 256, 'X');
  EXPECT_EQ(text, std::string(255, 'a'));
  ReplaceCharAt(text, 255, 'X');
  EXPECT_EQ(text, std::string(254, 'a') + "X");
  DeleteAndPad(text, 300);
  EXPECT_EQ(text.size(), 255u);
  // The Y pushes the X out of position 255, which leaves the 254 a's behind it; this relies on the
  // steps before having left the X last.
  InsertKeepingLength(text, 1, 'Y');
  EXPECT_EQ(text, "Y" + std::string(254, 'a'));
}

}  // namespace

}  // namespace brevanto
