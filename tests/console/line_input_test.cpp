// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/line_input.h"

#include "support/console_fixture.h"

namespace brevanto {

namespace {

// Columns 28 to 35 on row 21 make a field of eight characters. The text starts out filled so that
// the tests show LineInput discarding what it held.
struct LineInputTest : ConsoleTest {
  std::string text = "prefilled text";
  // The password field of the login dialog.
  KeyName Run() { return LineInput(console, text, 28, 35, 21); }
};

TEST_F(LineInputTest, ReturnGivesTheWholeFieldAsTyped) {
  keys.Type("ab").Press("Return");
  EXPECT_EQ(Run(), KeyName::kReturn);
  EXPECT_EQ(text, "ab      ");
  EXPECT_EQ(TextAt(console, 28, 21, 3), "ab ");
  EXPECT_EQ(console.CursorColumn(), 30);
  EXPECT_EQ(console.CursorRow(), 21);
}

TEST_F(LineInputTest, ReturnAloneGivesBlanksWhateverTheTextHeld) {
  keys.Press("Return");
  Run();
  EXPECT_EQ(text, std::string(8, ' '));
}

TEST_F(LineInputTest, EndKeysEndTheInputAndStandForTheirName) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    KeyName key;
    const char* text;
  };
  const Case cases[] = {
      {{27}, KeyName::kEsc, "esc"},
      {{0, 72}, KeyName::kUp, "up"},
      {{0, 59}, KeyName::kF1, "f1"},
      {{0, 73}, KeyName::kPgUp, "pgup"},
      {{0, 81}, KeyName::kPgDown, "pgdown"},
      {{0, 80}, KeyName::kDown, "down"},
      // Esc is tested before the prefix: Alt+] (0, 27) ends the input as Esc does.
      {{0, 27}, KeyName::kEsc, "esc"},
  };
  for (const auto& c : cases) {
    keys.Type("xy");
    for (auto b : c.bytes) keys.Bytes({b});
    EXPECT_EQ(Run(), c.key) << c.text;
    EXPECT_EQ(text, "xy      ") << c.text;
    // An empty script shows that both bytes of an extended key were read; a scan code left over
    // would be taken as the next key.
    EXPECT_TRUE(keys.Empty()) << c.text;
    // LineInput leaves the typed text in place and only returns the key; replacing the text by the
    // key's name is this separate step.
    TakeEndingKeyName(text, c.key);
    EXPECT_EQ(text, c.text);
  }
}

// A typed "esc" must stay distinct from the Esc key: after Return it keeps its five padding
// blanks, while the key itself gives a bare "esc".
TEST_F(LineInputTest, AfterReturnTheTextStaysAsTyped) {
  keys.Type("esc").Press("Return");
  TakeEndingKeyName(text, Run());
  EXPECT_EQ(text, "esc     ");
}

TEST_F(LineInputTest, ExtendedKeyWithScanCodeThirteenActsAsReturn) {
  keys.Type("q").Bytes({0, 13});
  EXPECT_EQ(Run(), KeyName::kReturn);
  EXPECT_EQ(text, "q       ");
}

TEST_F(LineInputTest, OtherKeysAreIgnored) {
  keys.Type("a").Press({"F10", "Alt+X", "Ins", "Del", "Ctrl+PgUp", "Tab", "Ctrl+C"}).Bytes({255, 1}).Type("b");
  keys.Press("Return");
  EXPECT_EQ(Run(), KeyName::kReturn);
  EXPECT_EQ(text, "ab      ");
}

TEST_F(LineInputTest, BackspaceOnTheFirstColumnChangesNothing) {
  // The dashes show that opening and ending the field write nothing either: the text comes back as
  // eight blanks while the cells still hold the dashes.
  console.WriteAt(28, 21, "--------");
  const ScreenCells before = console.Cells();
  keys.Press({"Backspace", "Return"});
  Run();
  EXPECT_EQ(text, std::string(8, ' '));
  EXPECT_EQ(console.Cells(), before);
}

TEST_F(LineInputTest, BackspaceBlanksTheColumnLeftAndStaysThere) {
  keys.Type("abc").Press("Left").Press("Backspace").Type("X").Press("Return");
  Run();
  // Left to column 30, Backspace blanks column 29 and stays there; X lands on 29.
  EXPECT_EQ(text, "aXc     ");
  EXPECT_EQ(TextAt(console, 28, 21, 4), "aXc ");
}

TEST_F(LineInputTest, CursorKeysMoveWithinTheField) {
  // X replaces the a on column 28. Y lands on 35 and the cursor stays there, so the Z typed later
  // overwrites it.
  keys.Type("abc").Press("Home").Type("X").Press("End").Type("Y");
  keys.Press({"Right", "Right"}).Type("Z");  // End is the last column; Right cannot leave it
  keys.Press("Home").Press({"Left", "Left"}).Type("W").Press("Return");
  Run();
  EXPECT_EQ(text, "Wbc    Z");
  EXPECT_EQ(TextAt(console, 27, 21, 10), " Wbc    Z ");
}

TEST_F(LineInputTest, TypingPastTheLastColumnOverwritesIt) {
  // 0 to 6 fill columns 28 to 34; 7, 8 and 9 all land on 35, where the last one remains.
  keys.Type("0123456789").Press("Return");
  Run();
  EXPECT_EQ(text, "01234569");
  EXPECT_EQ(TextAt(console, 28, 21, 9), "01234569 ");
}

TEST_F(LineInputTest, WritesInTheCurrentAttributeSoAPasswordCanBeHidden) {
  // Equal colours only make the letters invisible; the characters themselves still stand in the
  // cells, unlike with Echo::kHidden.
  console.SetColours(kBlue, kBlue);
  keys.Type("geheim").Press("Return");
  Run();
  EXPECT_EQ(text, "geheim  ");
  for (int column = 28; column < 34; ++column) {
    EXPECT_EQ(ForegroundAt(console, column, 21), kBlue);
    EXPECT_EQ(BackgroundAt(console, column, 21), kBlue);
  }
}

TEST_F(LineInputTest, HiddenEchoPutsBlanksOnTheScreenAndTheCharactersIntoTheText) {
  console.SetColours(kBlue, kBlue);
  // The x on column 30 is erased and the h takes its place, so Backspace has to act on the text
  // even though the screen shows only blanks.
  keys.Type("gex").Press("Backspace").Type("heim").Press("Return");
  EXPECT_EQ(LineInput(console, text, 28, 35, 21, Echo::kHidden), KeyName::kReturn);
  EXPECT_EQ(text, "geheim  ");
  EXPECT_EQ(TextAt(console, 28, 21, 8), std::string(8, ' '));
  EXPECT_EQ(console.CursorColumn(), 34);
}

TEST_F(LineInputTest, CursorMovedOffTheRowComesBackBeforeTheNextKey) {
  // A caller's earlier output may have moved the cursor; the field keeps it.
  keys.Type("a").Press("Return");
  std::string search;
  console.GotoCell(5, 3);
  // Columns 30 to 38 are nine, so the text comes back as the a and eight blanks.
  LineInput(console, search, 30, 38, 21);
  EXPECT_EQ(search, "a        ");
  EXPECT_EQ(TextAt(console, 30, 21, 1), "a");
}

}  // namespace

}  // namespace brevanto
