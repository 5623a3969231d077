// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/main_screen.h"

#include "support/console_fixture.h"

namespace brevanto {

namespace {

// Draws the main screen, its header and the version box on a test console and checks characters,
// colours and cursor at fixed positions. Every test starts from a console cleared after blue was
// set as its background. DrawMainScreen comes first wherever the header is tested, because it
// leaves its picture in snapshot slot 0 and RefreshHeader only writes over parts of it. Columns
// and rows count from 1, and fields start at column 18 in the row FieldInfo gives them.
struct MainScreen : ConsoleTest {
  void SetUp() override {
    console.SetBackground(kBlue);
    console.ClearScreen();
  }
};

TEST_F(MainScreen, FrameTitlesFormAndHints) {
  DrawMainScreen(console, MakeBlankRecord(), "");
  EXPECT_EQ(TextAt(console, 1, 1, 2), "╔═");
  EXPECT_EQ(TextAt(console, 79, 24, 2), "═╝");
  EXPECT_EQ(TextAt(console, 1, 22, 3), "╟──");
  EXPECT_EQ(TextAt(console, 80, 5, 1), "╢");
  EXPECT_EQ(TextAt(console, 60, 5, 1), "┬");
  EXPECT_EQ(TextAt(console, 60, 22, 1), "┴");
  EXPECT_EQ(TextAt(console, 60, 13, 1), "│");
  EXPECT_EQ(TextAt(console, 3, 2, 9), " Dateien ");
  EXPECT_EQ(TextAt(console, 71, 2, 6), " Quit ");
  // Each menu title starts with a blank, so the red letter is one column further on: " Dateien "
  // begins at 3, its D is red at 4 and the next letter yellow at 5.
  for (auto [column, fg] : {std::pair{4, kLightRed},
                            {5, kYellow},
                            {22, kLightRed},
                            {40, kLightRed},
                            {39, kYellow},
                            {55, kLightRed},
                            {72, kLightRed}}) {
    EXPECT_EQ(ForegroundAt(console, column, 2), fg) << column;
    EXPECT_EQ(BackgroundAt(console, column, 2), kBlue) << column;
  }
  // The marks enclose 14 columns: room for a name of 12 with a blank on either side.
  EXPECT_EQ(TextAt(console, 28, 5, 16), ">              <");
  EXPECT_EQ(TextAt(console, 2, 7, 16), " Titel..........");
  EXPECT_EQ(TextAt(console, 3, 19, 15), "Bemerkungen....");
  EXPECT_EQ(TextAt(console, 4, 23, 28), "ALT + Buchstabe = Menuepunkt");
  EXPECT_EQ(ForegroundAt(console, 4, 23), kLightRed);
  EXPECT_EQ(ForegroundAt(console, 19, 23), kYellow);
  EXPECT_EQ(TextAt(console, 35, 23, 20), "ALT + N = Notizblock");
  EXPECT_EQ(TextAt(console, 60, 23, 17), "ALT + X = Beenden");
  EXPECT_NE(TextAt(console, 2, 4, 52).find("Version 1.1"), std::string::npos);
}

TEST_F(MainScreen, MakerBoxLinesFitColumns61To78) {
  DrawMainScreen(console, MakeBlankRecord(), "");
  for (int row : {6, 7, 8, 9, 11, 12, 14, 15}) {
    EXPECT_EQ(TextAt(console, 61, row, 1), " ") << row;  // each line begins with a blank
    EXPECT_NE(TextAt(console, 62, row, 1), " ") << row;  // and has text
    EXPECT_EQ(TextAt(console, 79, row, 1), " ") << row;  // of at most 18 characters
    EXPECT_EQ(ForegroundAt(console, 62, row), kYellow) << row;
  }
  // These two rows separate the groups of lines and stay blank over the full width.
  for (int row : {10, 13}) EXPECT_EQ(TextAt(console, 61, row, 19), std::string(19, ' ')) << row;
}

TEST_F(MainScreen, BlankRecordGivesFourteenGreyBars) {
  DrawMainScreen(console, MakeBlankRecord(), "");
  for (int field = 1; field <= kFieldCount; ++field) {
    const auto& f = FieldInfo(field);
    EXPECT_EQ(BackgroundAt(console, 18, f.form_row), kLightGrey) << f.name;
    EXPECT_EQ(BackgroundAt(console, 17 + f.capacity, f.form_row), kLightGrey) << f.name;
    // The first column behind the field is blue again, so the bar is exactly as long as the
    // capacity.
    EXPECT_EQ(BackgroundAt(console, 18 + f.capacity, f.form_row), kBlue) << f.name;
  }
}

TEST_F(MainScreen, SavesItselfInSlotZero) {
  DrawMainScreen(console, MakeBlankRecord(), "");
  auto drawn = console.Cells();
  // Without clearing first, the comparison would hold even if slot 0 brought nothing back.
  console.ClearScreen();
  console.RestoreScreen(SnapshotSlot{0});
  EXPECT_EQ(console.Cells(), drawn);
}

TEST_F(MainScreen, FileNameBetweenTheMarks) {
  DrawMainScreen(console, MakeBlankRecord(), "");
  // Names are set to the right within 12 columns, so A.QMD gets seven blanks more in front. The 14
  // characters of LANGERNAME.QMD are not cut, and the closing mark moves two columns to the right.
  const std::pair<std::string, std::string> cases[] = {
      {"PRIVAT  .QMD", "> PRIVAT  .QMD <"},
      {"A.QMD", ">        A.QMD <"},
      {"", ">              <"},
      {"LANGERNAME.QMD", "> LANGERNAME.QMD <"},
  };
  for (const auto& [name, shown] : cases) {
    // Takes away the name of the case before, so that no part of it can be mistaken for the new
    // one.
    console.RestoreScreen(SnapshotSlot{0});
    RefreshHeader(console, MakeBlankRecord(), name);
    EXPECT_EQ(TextAt(console, 28, 5, static_cast<int>(shown.size())), shown) << name;
  }
}

TEST_F(MainScreen, RefreshHeaderWritesTheFirstFourFieldsAsStored) {
  DrawMainScreen(console, MakeBlankRecord(), "");
  AddressRecord record = MakeBlankRecord();
  SetField(record, kName, "Meier");
  SetField(record, kOrt, "Bonn");
  // Only three characters of this field are written. The bar up to column 47 must therefore come
  // from the earlier drawing.
  record.bytes[FieldInfo(kVorname).offset] = 3;  // stored shorter than the field
  SetField(record, kTitel, "Dr.");
  RefreshHeader(console, record, "X.QMD");
  EXPECT_EQ(TextAt(console, 18, 8, 30), "Meier" + std::string(25, ' '));
  EXPECT_EQ(TextAt(console, 18, 7, 3), "Dr.");
  EXPECT_EQ(TextAt(console, 18, 12, 4), "    ");        // ORT is not refreshed
  EXPECT_EQ(BackgroundAt(console, 47, 9), kLightGrey);  // the rest of the bar stays
  // The cursor always ends up here, hidden, with yellow on blue (0x1E) set for whatever is written
  // next.
  EXPECT_EQ(console.CursorColumn(), 69);
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_TRUE(CursorHidden(console));
  EXPECT_EQ(console.Attribute(), 0x1E);
}

TEST_F(MainScreen, VersionBoxWithItsBlackShadow) {
  ShowVersionBox(console);
  // The box with its blank margin takes columns 20 to 61, and its frame runs from row 7 to row 13.
  EXPECT_EQ(TextAt(console, 20, 9, 42), " ║        BREVANTO Version 1.1          ║ ");
  EXPECT_EQ(TextAt(console, 20, 7, 3), " ╔═");
  EXPECT_EQ(TextAt(console, 59, 13, 3), "═╝ ");
  // The shadow lies two columns to the right and one row down: columns 62 and 63 from row 8, and
  // row 14 from column 22. Attribute 0x00 is black on black, so the pattern shows as plain black.
  EXPECT_EQ(TextAt(console, 62, 8, 2), "▒▒");
  EXPECT_EQ(console.AttributeAt(62, 8), 0x00);
  EXPECT_EQ(TextAt(console, 22, 14, 1), "▒");
  EXPECT_EQ(console.AttributeAt(63, 14), 0x00);
  // One column left of where the shadow begins, the screen is untouched.
  EXPECT_EQ(TextAt(console, 21, 14, 1), " ");
  EXPECT_EQ(console.AttributeAt(30, 11), 0x20);
}

}  // namespace

}  // namespace brevanto
