// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/field_edit.h"

#include "support/console_fixture.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// An eight-column field on columns 18..25 of row 5, as the address form has them.
struct FieldEditTest : ConsoleTest {
  // A column's place in text is column - kX0: column 20 is index 2, the c of "abc".
  static constexpr int kX0 = 18, kX1 = 25, kRow = 5;
  std::string text = "abc     ";
  // FieldEdit takes this by reference and writes the clamped start column back into it.
  int x = kX0;
  bool insert_mode = false;

  // The tests draw the field first, since they compare the screen with text the edit itself did
  // not write.
  void SetUp() override {
    console.SetColours(kWhite, kBlack);
    console.WriteAt(kX0, kRow, text);
  }
  KeyName Edit() { return FieldEdit(console, text, kX0, kX1, x, kRow, insert_mode); }
  std::string Field() const { return TextAt(console, kX0, kRow, kX1 - kX0 + 1); }

  // The caller's loop as the editors run it: after every return write the whole
  // text back, start the next call where the cursor is, one column further
  // after kDel; stop on Return or Esc.
  KeyName EditUntilReturnOrEsc() {
    while (true) {
      KeyName result = Edit();
      // The column has to be read before the redraw, because WriteField moves the cursor.
      int column = console.CursorColumn();
      console.GotoCell(kX0, kRow);
      console.WriteField(text, kX1 - kX0 + 1);
      // Del on column 19 leaves the cursor on 18, so + 1 returns to the column of the deletion. A
      // character inserted on 19 also returns kDel but leaves the cursor on 19, so + 1 steps
      // behind it.
      x = result == KeyName::kDel ? column + 1 : column;
      if (result == KeyName::kReturn || result == KeyName::kEsc) return result;
    }
  }
};

TEST_F(FieldEditTest, ExtendedKeysThatEndTheEdit) {
  const std::pair<const char*, KeyName> cases[] = {
      {"Alt+N", KeyName::kAltN},
      {"Alt+M", KeyName::kAltM},
      {"Alt+Q", KeyName::kAltQ},
      {"Alt+P", KeyName::kAltP},
      {"Alt+D", KeyName::kAltD},
      {"Alt+X", KeyName::kAltX},
      {"Alt+E", KeyName::kAltE},
      {"Alt+S", KeyName::kAltS},
      {"Alt+W", KeyName::kAltW},
      {"Alt+L", KeyName::kAltL},
      {"Ctrl+PgUp", KeyName::kCtrlUp},
      {"Ctrl+PgDn", KeyName::kCtrlDown},
      {"PgUp", KeyName::kPgUp},
      {"PgDn", KeyName::kPgDown},
      {"F1", KeyName::kF1},
      {"F10", KeyName::kF10},
      {"Up", KeyName::kUp},
      {"Down", KeyName::kDown},
      {"Esc", KeyName::kEsc},
  };
  for (const auto& [key_name, result] : cases) {
    // Starting inside the field shows that the key moves the cursor to neither end.
    x = 20;
    keys.Press(key_name);
    EXPECT_EQ(Edit(), result) << key_name;
    EXPECT_EQ(console.CursorColumn(), 20) << key_name;
    EXPECT_EQ(text, "abc     ") << key_name;
  }
}

TEST_F(FieldEditTest, KeysOfOtherReadersAreIgnored) {
  keys.Press({"F2", "F9", "Shift+F3", "Shift+F4", "Alt+R", "Alt+B", "Alt+A", "Tab", "Ctrl+C"}).Bytes({255});
  // Ignored keys do not return from the call, so Esc is needed to end it.
  keys.Press("Esc");
  EXPECT_EQ(Edit(), KeyName::kEsc);
  EXPECT_EQ(text, "abc     ");
  EXPECT_EQ(Field(), "abc     ");
}

TEST_F(FieldEditTest, ReturnLeavesTheCursorOnTheFirstColumn) {
  // Column 22 is index 4, so the z lands one blank behind "abc".
  x = 22;
  keys.Type("z").Press("Return");
  EXPECT_EQ(Edit(), KeyName::kReturn);
  EXPECT_EQ(text, "abc z   ");
  EXPECT_EQ(console.CursorColumn(), kX0);
  EXPECT_EQ(console.CursorRow(), kRow);
}

TEST_F(FieldEditTest, ReturnAndEscComeBeforeThePrefix) {
  // After the prefix 0 the next byte would normally be a scan code, yet 13 and 27 still count as
  // Return and Esc.
  keys.Bytes({0, 13});
  EXPECT_EQ(Edit(), KeyName::kReturn);
  keys.Bytes({0, 27});
  EXPECT_EQ(Edit(), KeyName::kEsc);
}

TEST_F(FieldEditTest, StartColumnOutsideTheFieldIsClampedAndReported) {
  x = 40;
  keys.Press("Esc");
  Edit();
  EXPECT_EQ(x, kX1);
  EXPECT_EQ(console.CursorColumn(), kX1);
  x = 3;
  keys.Press("Esc");
  Edit();
  EXPECT_EQ(x, kX0);
  EXPECT_EQ(console.CursorColumn(), kX0);
}

TEST_F(FieldEditTest, BackspaceOnTheFirstColumnChangesNothing) {
  // Comparing all cells also catches a stray write outside the field.
  const ScreenCells before = console.Cells();
  keys.Press({"Backspace", "Esc"});
  EXPECT_EQ(Edit(), KeyName::kEsc);
  EXPECT_EQ(text, "abc     ");
  EXPECT_EQ(console.Cells(), before);
}

TEST_F(FieldEditTest, BackspaceDeletesLeftOfTheCursorAndChangesOneCell) {
  x = 20;  // on the c
  keys.Press("Backspace");
  EXPECT_EQ(Edit(), KeyName::kBack);
  // The b at index 1 goes, the c moves up, and a blank at the end keeps the text at eight
  // characters.
  EXPECT_EQ(text, "ac      ");
  EXPECT_EQ(text.size(), 8u);
  // Only column 19 changed; the caller redraws the rest.
  EXPECT_EQ(Field(), "a c     ");
  EXPECT_EQ(console.CursorColumn(), 19);
}

TEST_F(FieldEditTest, DelDeletesUnderTheCursorAndMovesOneLeft) {
  x = 19;  // on the b
  keys.Press("Del");
  EXPECT_EQ(Edit(), KeyName::kDel);
  // Column 19 is index 1, so the b itself is deleted, where Backspace would have taken the a.
  EXPECT_EQ(text, "ac      ");
  EXPECT_EQ(console.CursorColumn(), 18);
  EXPECT_EQ(Field(), "abc     ");  // the screen is the caller's to redraw
}

TEST_F(FieldEditTest, DelOnTheFirstColumnLeavesTheCursorLeftOfTheField) {
  keys.Press("Del");
  EXPECT_EQ(Edit(), KeyName::kDel);
  EXPECT_EQ(text, "bc      ");
  EXPECT_EQ(console.CursorColumn(), kX0 - 1);
  // The caller's next call starts one column right of it: on the first column.
  x = console.CursorColumn() + 1;
  keys.Press("Esc");
  Edit();
  EXPECT_EQ(console.CursorColumn(), kX0);
}

TEST_F(FieldEditTest, InsTogglesTheInsertMode) {
  // Each Ins ends its call, so two keys need two calls.
  keys.Press({"Ins", "Ins"});
  EXPECT_EQ(Edit(), KeyName::kInsertOn);
  EXPECT_TRUE(insert_mode);
  EXPECT_EQ(Edit(), KeyName::kInsertOff);
  EXPECT_FALSE(insert_mode);
}

TEST_F(FieldEditTest, InsertModeInsertsDropsTheLastCharacterAndLeavesTheScreen) {
  insert_mode = true;
  const ScreenCells before = console.Cells();
  keys.Type("x");
  // An insertion reports kDel too, which makes the caller redraw and go on one column further
  // right.
  EXPECT_EQ(Edit(), KeyName::kDel);
  EXPECT_EQ(text, "xabc    ");
  EXPECT_EQ(console.Cells(), before);
  EXPECT_EQ(console.CursorColumn(), kX0);
}

TEST_F(FieldEditTest, InsertModeOnAFullFieldPushesTheLastCharacterOut) {
  text = "abcdefgh";
  insert_mode = true;
  x = 20;
  keys.Type("X");
  EXPECT_EQ(Edit(), KeyName::kDel);
  // The X goes in at index 2, c to g move right, and the h falls off the end.
  EXPECT_EQ(text, "abXcdefg");
}

TEST_F(FieldEditTest, OverwriteTypesOnTheScreenAndStaysInTheCall) {
  keys.Type("0123456789").Press("Return");
  EXPECT_EQ(Edit(), KeyName::kReturn);
  // 0 to 6 fill the first seven columns. The cursor then stays on column 25, where 7, 8 and 9
  // overwrite one another and the 9 remains.
  EXPECT_EQ(text, "01234569");
  EXPECT_EQ(Field(), "01234569");
}

TEST_F(FieldEditTest, CursorKeysMoveWithinTheField) {
  x = 20;
  keys.Press("Home").Type("H").Press("End").Type("E").Press({"Left", "Left"}).Type("L");
  // Left on the first column and Right on the last do not move, so h replaces H and e replaces E.
  keys.Press({"Home", "Left"}).Type("h").Press({"End", "Right"}).Type("e").Press("Return");
  Edit();
  EXPECT_EQ(text, "hbc  L e");
  // Ten columns from 17 to 26 take in the neighbour on each side, which must stay blank.
  EXPECT_EQ(TextAt(console, kX0 - 1, kRow, 10), " hbc  L e ");
}

// A name input: 12 blanks in a field of 31 columns. A character typed behind the
// text's end is appended, not placed at its column.
TEST_F(FieldEditTest, ShortTextGrowsAtItsEnd) {
  std::string name(12, ' ');
  int column = 47;
  // Column 47 is index 12 in a field starting at 35, just behind the 12 blanks.
  bool insert = false;
  keys.Type("a").Press({"Right", "Right"}).Type("b").Press("Return");
  EXPECT_EQ(FieldEdit(console, name, 35, 65, column, 8, insert), KeyName::kReturn);
  EXPECT_EQ(name, std::string(12, ' ') + "ab");
  // The b is shown at column 50, where it was typed, but stored at index 13 right after the a, so
  // screen and text differ until the caller redraws.
  EXPECT_EQ(TextAt(console, 47, 8, 4), "a  b");
}

TEST_F(FieldEditTest, BackspaceAndDelBehindAShortTextsEndDeleteNothing) {
  std::string name(12, ' ');
  bool insert = false;
  // Column 50 is index 15, well behind the 12 characters.
  int column = 50;
  keys.Press("Del");
  EXPECT_EQ(FieldEdit(console, name, 35, 65, column, 8, insert), KeyName::kDel);
  EXPECT_EQ(name, std::string(13, ' '));  // nothing deleted, a blank appended
  column = 50;
  keys.Press("Backspace");
  EXPECT_EQ(FieldEdit(console, name, 35, 65, column, 8, insert), KeyName::kBack);
  // The 13 blanks left by Del become 14: Backspace out here appends a blank as well.
  EXPECT_EQ(name, std::string(14, ' '));
}

TEST_F(FieldEditTest, CallerLoopShowsInsertionsAndDeletions) {
  text = "Meier   ";
  console.WriteAt(kX0, kRow, text);
  // Overwrite the first e with y, insert n behind the r, delete the M, backspace the second e.
  keys.Press("Right").Type("y").Press("Ins").Press({"End", "Left", "Left"}).Type("n");
  // The text goes from "Myier" to "Myiern" with the n, to "yiern" after Del, and to "yirn" once
  // Backspace on the r takes the e. The three Rights lead from column 18 to 21.
  keys.Press({"Home", "Del"}).Press({"Right", "Right", "Right"}).Press("Backspace").Press("Return");
  EXPECT_EQ(EditUntilReturnOrEsc(), KeyName::kReturn);
  EXPECT_EQ(text, "yirn    ");
  EXPECT_EQ(Field(), "yirn    ");
  EXPECT_TRUE(insert_mode);
}

TEST_F(FieldEditTest, CallerLoopTypesInInsertModeCharacterAfterCharacter) {
  text = "Mller   ";
  console.WriteAt(kX0, kRow, text);
  insert_mode = true;
  // The ! goes in at column 25 and pushes out the last blank. The loop then starts the next call
  // at 26, which is clamped back to 25.
  keys.Press("Right").Type("ü").Press("End").Type("!").Press("Return");
  EXPECT_EQ(EditUntilReturnOrEsc(), KeyName::kReturn);
  // The text holds one CP437 byte per character, so the ü fills a single column and has to be
  // converted before comparing with a UTF-8 literal.
  EXPECT_EQ(Utf8FromCp437(text), "Müller !");
  EXPECT_EQ(Field(), "Müller !");
}

TEST(StripBlanks, RemovesEveryBlank) {
  const std::pair<std::string, std::string> cases[] = {
      {"  a  b  ", "ab"},          {"        ", ""}, {"", ""},
      {"ABC     .QMD", "ABC.QMD"}, {"x", "x"},       {"C:\\DATEN \\ A.QMD", "C:\\DATEN\\A.QMD"},
  };
  for (auto [input, expected] : cases) {
    std::string text = input;
    // StripBlanks changes its argument and also returns the result, so both are checked. Blanks
    // inside a path go as well as those at the ends.
    EXPECT_EQ(StripBlanks(text), expected) << '"' << input << '"';
    EXPECT_EQ(text, expected);
  }
}

}  // namespace

}  // namespace brevanto
