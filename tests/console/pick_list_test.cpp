// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/pick_list.h"

#include "export/export_choice.h"
#include "printing/print_pick_lists.h"
#include "records/field_pick_lists.h"

#include "support/console_fixture.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The layout of one of the program's pick lists.
using PickListInstance = const PickListLayout& (*)();

struct PickListTest : ConsoleTest {
  // A screen with something in every cell, so that a box that leaves a trace shows it.
  void SetUp() override {
    // The character depends on row plus column, so neighbouring cells differ: column 5 on row 7
    // holds 'A' + 12, an M. Text restored one cell off would not match. The colours change from
    // row to row as well.
    for (int row = 1; row <= 25; ++row) {
      console.SetColours(row % 16, row % 8);
      for (int column = 1; column <= 80; ++column) {
        console.GotoCell(column, row);
        console.WriteChar(static_cast<char>('A' + (row + column) % 26));
      }
    }
    // The box is opened with colours and a cursor position that are not its own, so what the tests
    // find there afterwards was set by the box.
    console.SetColours(kYellow, kBlue);
    console.GotoCell(40, 20);
  }

  // Runs the box until the key script runs out, leaving it on the screen to look at.
  void ShowUntilKeysRunOut(PickListInstance instance) { EXPECT_THROW(PickList(console, instance()), KeysExhausted); }
};

// Frame and shade characters take several bytes in UTF-8, so a string has to be repeated here, not
// a char.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The frames span columns 5 to 23, which leaves 17 columns, 6 to 22, for an item. The boxes differ
// in colour, rows, title column and the cell where the cursor is parked.
TEST_F(PickListTest, EachBoxHasItsFrameItemsShadowAndParkCell) {
  struct Case {
    PickListInstance instance;
    const char* name;
    int colour, top, bottom, title_column, park_column, park_row;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {ExportFormatPickList,
       "export",
       kCyan,
       7,
       11,
       11,
       16,
       9,
       {"  DBASE          ", "  TEXTOMAT PC    ", "  TEXTMAKER 1    "}},
      {SortFieldPickList,
       "sort",
       kGreen,
       2,
       15,
       11,
       16,
       11,
       {"  Titel          ", "  Name           ", "  Vorname        ", "  Strasse        ", "  Postleitzahl   ",
        "  Ort            ", "  Telefon privat ", "  Geboren am     ", "  Firma          ", "  Beruf          ",
        "  Fax/BTX        ", "  Telefon Firma  "}},
      {PrintFieldsPickList,
       "print fields",
       kGreen,
       2,
       17,
       11,
       14,
       11,
       {"  Titel          ", "  Name           ", "  Vorname        ", "  Strasse        ", "  Postleitzahl   ",
        "  Ort            ", "  Telefon privat ", "  Geboren am     ", "  Firma          ", "  Beruf          ",
        "  Fax/BTX        ", "  Telefon Firma  ", "  Bemerkung 1    ", "  Bemerkung 2    "}},
      {AddressPrintModePickList,
       "address print mode",
       kGreen,
       2,
       8,
       12,
       16,
       7,
       {"  Einzeldruck   √", "  Dateidruck     ", "  Etikettdruck  √", "  Normaldruck    ", "                 "}},
      {ListPrintModePickList, "list print mode", kGreen, 2, 5, 10, 20, 4, {"  Etikettdruck  √", "  Normaldruck    "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case ended by an exception with its box still on the screen, so the background
    // is painted anew before it is recorded.
    SetUp();
    const ScreenCells before = console.Cells();
    ShowUntilKeysRunOut(c.instance);

    std::string top = "╔" + Repeat("═", 17) + "╗";
    // The offsets are bytes: each frame character takes three, and find skips the corner. A title
    // in column 11 starts five characters in, at byte 3 + 15 = 18, and its seven letters replace
    // 21 bytes.
    top.replace(top.find("═") + 3 * (c.title_column - 6), 3 * 7, "AUSWAHL");
    EXPECT_EQ(TextAt(console, 5, c.top, 19), top);
    EXPECT_EQ(TextAt(console, 5, c.bottom, 19), "╚" + Repeat("═", 17) + "╝");
    // The rows between top and bottom must match the item count, for export 11 - 7 - 1 = 3;
    // otherwise the loop would compare the wrong rows.
    ASSERT_EQ(c.bottom - c.top - 1, static_cast<int>(c.items.size()));
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      int row = c.top + 1 + static_cast<int>(i);
      std::string item = c.items[i];
      if (i == 0) item.replace(0, 1, "»");  // the marker on the first item
      // Column 6 is index 0, so column 16 is index 10. Byte and column agree only because no box
      // parks on its first item, where the marker has become a two-byte character.
      if (row == c.park_row) item.replace(c.park_column - 6, 1, " ");
      EXPECT_EQ(TextAt(console, 5, row, 19), "║" + item + "║") << "row " << row;
      EXPECT_EQ(TextAt(console, 24, row, 2), "▒▒") << "row " << row;
    }
    EXPECT_EQ(TextAt(console, 24, c.bottom, 2), "▒▒");
    // The bottom shadow is shifted two columns to the right and covers 7 to 25, the same width as
    // the box.
    EXPECT_EQ(TextAt(console, 7, c.bottom + 1, 19), Repeat("▒", 19));
    // Columns 5 and 6 under the box and the row above keep what was there.
    for (int column : {4, 5, 6, 26}) {
      int offset = CellOffset(column, c.bottom + 1);
      EXPECT_EQ(console.CharAt(column, c.bottom + 1), before[offset]) << "column " << column;
    }
    // The shadow begins one row below the top, so beside the top frame the old character must
    // still stand.
    EXPECT_EQ(console.CharAt(24, c.top), before[CellOffset(24, c.top)]);

    for (int row = c.top; row <= c.bottom; ++row) {
      for (int column = 5; column <= 23; ++column) {
        // The parked cell has the box's own colour as its foreground instead of black; it is
        // checked by itself at the end.
        if (column == c.park_column && row == c.park_row) continue;
        ASSERT_EQ(ForegroundAt(console, column, row), kBlack) << column << "," << row;
        ASSERT_EQ(BackgroundAt(console, column, row), c.colour) << column << "," << row;
      }
    }
    for (int row = c.top + 1; row <= c.bottom + 1; ++row) {
      EXPECT_EQ(ForegroundAt(console, 25, row), kDarkGrey);
      EXPECT_EQ(BackgroundAt(console, 25, row), kBlack);
    }
    EXPECT_EQ(ForegroundAt(console, 7, c.bottom + 1), kDarkGrey);

    EXPECT_EQ(console.CursorColumn(), c.park_column);
    EXPECT_EQ(console.CursorRow(), c.park_row);
    EXPECT_TRUE(CursorHidden(console));
    EXPECT_EQ(ForegroundAt(console, c.park_column, c.park_row), c.colour);
  }
}

TEST_F(PickListTest, ScreenBeneathIsRestoredAndKeptInTheSlot) {
  struct Case {
    PickListInstance instance;
    int slot;
  };
  const Case cases[] = {
      {ExportFormatPickList, 1},     {SortFieldPickList, 4},     {PrintFieldsPickList, 9},
      {AddressPrintModePickList, 9}, {ListPrintModePickList, 9},
  };
  for (const auto& c : cases) {
    for (const char* end : {"Return", "Esc"}) {
      SetUp();
      const ScreenCells before = console.Cells();
      // Space alters the checks of the multiple-choice boxes and does nothing in the others, so
      // one script serves them all and the restore is also tried after changes inside the box.
      keys.Press({"Down", "Space", "Down", "Space"}).Press(end);
      PickList(console, c.instance());
      EXPECT_EQ(console.Cells(), before) << c.slot << " " << end;
      // The screen is wiped first so that the second comparison can succeed only through the slot,
      // which must still hold the old screen after the box has closed.
      console.ClearScreen();
      console.RestoreScreen(SnapshotSlot{c.slot});
      EXPECT_EQ(console.Cells(), before) << c.slot << " " << end;
    }
  }
}

// The result is the number of the marked item, counted from 1, and 0 for Esc. Each call starts on
// item 1 again: Down and three times Up goes 1, 2, 1, 12, 11.
TEST_F(PickListTest, SingleChoiceReturnsTheMarkedItemAndWraps) {
  struct Case {
    std::vector<const char*> keys;
    int expected;
  };
  const Case cases[] = {
      {{"Return"}, 1},
      {{"Down", "Down", "Down", "Return"}, 4},
      {{"Up", "Return"}, 12},         // from the first to the last
      {{"Up", "Down", "Return"}, 1},  // from the last to the first
      {{"Down", "Up", "Up", "Up", "Return"}, 11},
      {{"Down", "Esc"}, 0},
      // Space, letters, digits and other keys change nothing.
      {{"Down", "Space", "x", "5", "F3", "Left", "Right", "PgDn", "Home", "Tab", "Return"}, 2},
  };
  for (const auto& c : cases) {
    for (const char* k : c.keys) keys.Press(k);
    EXPECT_EQ(PickSortField(console), c.expected) << c.keys.size() << " keys";
    EXPECT_TRUE(keys.Empty());
  }
  // Neither wrapping nor an ignored key makes a sound.
  EXPECT_TRUE(sound.tones.empty());
}

TEST_F(PickListTest, MarkerMovesAndIsErasedBehindIt) {
  // The marker goes 1, 2, 3, 2, 3, 1, so both other items have been marked and left again before
  // their rows are checked for leftovers.
  keys.Press({"Down", "Down", "Up", "Down", "Down"});
  ShowUntilKeysRunOut(ExportFormatPickList);
  // Down from the third item wrapped to the first.
  EXPECT_EQ(TextAt(console, 6, 8, 2), "» ");
  EXPECT_EQ(TextAt(console, 6, 9, 2), "  ");
  EXPECT_EQ(TextAt(console, 6, 10, 2), "  ");
  EXPECT_EQ(TextAt(console, 7, 8, 6), " DBASE");
}

TEST_F(PickListTest, ExportFormatNumbersItsItems) {
  keys.Press({"Down", "Down", "Return"});
  EXPECT_EQ(PickExportFormat(console), 3);
  // Three steps down in a list of three come back to the first item, so the result is 1 and not 4.
  keys.Press({"Down", "Down", "Down", "Return"});
  EXPECT_EQ(PickExportFormat(console), 1);
  keys.Press("Esc");
  EXPECT_EQ(PickExportFormat(console), 0);
}

TEST_F(PickListTest, MultipleChoiceTogglesChecksAndReturnsThem) {
  // Name, Ort, Bemerkung 2 (reached upwards from the first item), and Titel on and off again.
  keys.Press({"Down", "Space", "Down", "Down", "Down", "Down", "Space"});
  keys.Press({"Up", "Up", "Up", "Up", "Up", "Up", "Space", "Down", "Space", "Space"});
  ShowUntilKeysRunOut(PrintFieldsPickList);
  EXPECT_EQ(TextAt(console, 22, 4, 1), "√");   // Name
  EXPECT_EQ(TextAt(console, 22, 8, 1), "√");   // Ort
  EXPECT_EQ(TextAt(console, 22, 16, 1), "√");  // Bemerkung 2
  EXPECT_EQ(TextAt(console, 22, 3, 1), " ");   // Titel, toggled twice
  EXPECT_EQ(TextAt(console, 6, 3, 1), "»");

  // The first run ended without a result, so the same keys are played again with Return. They give
  // the same checks only because each call starts unchecked; checks kept from the first run would
  // have been toggled off.
  SetUp();
  keys.Press({"Down", "Space", "Down", "Down", "Down", "Down", "Space"});
  keys.Press({"Up", "Up", "Up", "Up", "Up", "Up", "Space", "Down", "Space", "Space", "Return"});
  FieldChoice choice = PickPrintFields(console);
  EXPECT_FALSE(choice.cancelled);
  for (int field = 1; field <= 14; ++field)
    EXPECT_EQ(choice.Includes(field), field == kName || field == kOrt || field == kBemerk2) << field;
}

// Choosing no field is a valid answer and differs from cancelling. A caller has to look at
// cancelled, since the flags can be set after Esc as well.
TEST_F(PickListTest, MultipleChoiceReturnWithoutChecksAndEscWithChecks) {
  keys.Press("Return");
  FieldChoice none = PickPrintFields(console);
  EXPECT_FALSE(none.cancelled);
  for (bool flag : none.fields) EXPECT_FALSE(flag);

  keys.Press({"Space", "Esc"});
  FieldChoice cancelled = PickPrintFields(console);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_TRUE(cancelled.Includes(kTitel));  // the flags stay as the user set them
  EXPECT_FALSE(cancelled.Includes(kName));
}

// Rows 3 and 4 form one pair, rows 5 and 6 the other, with one flag behind each. Space flips the
// flag of the marked pair, so pressing it on the checked row moves the check away instead of
// keeping it.
TEST_F(PickListTest, PairedTogglesMoveTheCheckWithinTheirPair) {
  // Space on Einzeldruck moves its check to Dateidruck; the other pair stays.
  keys.Press("Space");
  ShowUntilKeysRunOut(AddressPrintModePickList);
  EXPECT_EQ(TextAt(console, 22, 3, 1), " ");
  EXPECT_EQ(TextAt(console, 22, 4, 1), "√");
  EXPECT_EQ(TextAt(console, 22, 5, 1), "√");
  EXPECT_EQ(TextAt(console, 22, 6, 1), " ");

  // Space on Normaldruck, the second row of its pair, flips the same flag.
  SetUp();
  keys.Press({"Down", "Down", "Down", "Space"});
  ShowUntilKeysRunOut(AddressPrintModePickList);
  EXPECT_EQ(TextAt(console, 22, 3, 1), "√");
  EXPECT_EQ(TextAt(console, 22, 5, 1), " ");
  EXPECT_EQ(TextAt(console, 22, 6, 1), "√");
}

// Each call starts with single and labels set, whatever the case before chose. In the fifth case
// the third item clears labels, and two flips on the fourth cancel out, so labels stays false. Esc
// reports the flags as they were left.
TEST_F(PickListTest, AddressPrintModeResults) {
  struct Case {
    std::vector<const char*> keys;
    bool single, labels, cancelled;
  };
  const Case cases[] = {
      {{"Return"}, true, true, false},
      {{"Space", "Return"}, false, true, false},
      {{"Space", "Space", "Return"}, true, true, false},
      {{"Down", "Space", "Return"}, false, true, false},
      {{"Down", "Down", "Space", "Down", "Space", "Space", "Return"}, true, false, false},
      {{"Space", "Esc"}, false, true, true},
  };
  for (const auto& c : cases) {
    for (const char* k : c.keys) keys.Press(k);
    PrintModeChoice choice = PickAddressPrintMode(console);
    EXPECT_EQ(choice.single, c.single) << c.keys.size();
    EXPECT_EQ(choice.labels, c.labels) << c.keys.size();
    EXPECT_EQ(choice.cancelled, c.cancelled) << c.keys.size();
  }
}

// The fifth row is drawn but cannot be marked; it holds the cell where the cursor is parked.
// Wrapping therefore runs over four items: Down from the fourth leads to row 3, Up from the first
// to row 6.
TEST_F(PickListTest, MarkerNeverReachesTheBlankFifthRow) {
  keys.Press({"Down", "Down", "Down", "Down"});
  ShowUntilKeysRunOut(AddressPrintModePickList);
  EXPECT_EQ(TextAt(console, 6, 3, 1), "»");
  EXPECT_EQ(TextAt(console, 6, 7, 1), " ");
  SetUp();
  keys.Press("Up");
  ShowUntilKeysRunOut(AddressPrintModePickList);
  EXPECT_EQ(TextAt(console, 6, 6, 1), "»");
  EXPECT_EQ(TextAt(console, 6, 3, 1), " ");
}

// This box has a single pair, so Space on Normaldruck clears labels. The next call shows labels
// set again, without a trace of the earlier choice.
TEST_F(PickListTest, ListPrintModeTogglesLabels) {
  keys.Press({"Down", "Space", "Return"});
  PrintModeChoice normal = PickListPrintMode(console);
  EXPECT_FALSE(normal.labels);
  EXPECT_FALSE(normal.cancelled);
  keys.Press("Return");
  EXPECT_TRUE(PickListPrintMode(console).labels);
  keys.Press("Esc");
  EXPECT_TRUE(PickListPrintMode(console).cancelled);
  EXPECT_TRUE(sound.tones.empty());
}

TEST_F(PickListTest, ItemsAreSeventeenCharactersWithTwoLeadingBlanks) {
  for (auto instance : {ExportFormatPickList, SortFieldPickList, PrintFieldsPickList, AddressPrintModePickList,
                        ListPrintModePickList}) {
    const PickListLayout& layout = instance();
    EXPECT_LE(layout.marked_items, static_cast<int>(layout.items.size()));
    for (const char* item : layout.items) {
      // Lengths are measured in CP437, where the check mark is one byte; in UTF-8 it takes three
      // and a checked item would count 19. Seventeen bytes fill columns 6 to 22, the first of
      // which is overwritten by the marker.
      std::string bytes = cp437(item);
      EXPECT_EQ(bytes.size(), 17u) << item;
      EXPECT_EQ(bytes.substr(0, 2), "  ") << item;
    }
  }
}

}  // namespace

}  // namespace brevanto
