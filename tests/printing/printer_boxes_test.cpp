// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printer_boxes.h"

#include "support/console_fixture.h"

namespace brevanto {

namespace {

using PrinterBoxes = ConsoleTest;

// Each box is drawn over a cleared blue screen, so a cell the box doesn't cover still has a blue
// background.
TEST_F(PrinterBoxes, NotReadyAndPrintingBoxes) {
  struct Case {
    const char* name;
    void (*show)(Console&);
    int background;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"not ready", ShowPrinterNotReady, kRed, " Drucker nicht bereit!", "   Bitte neu anwählen "},
      {"printing", ShowPrinting, kMagenta, "   Drucke gerade ...  ", "   Bitte warten ...   "},
  };
  for (const auto& c : cases) {
    console.SetBackground(kBlue);
    console.ClearScreen();
    c.show(console);
    // The box fills columns 29 to 54 with its frame at 30 and 53. Its shadow starts one row lower,
    // so columns 55 and 56 are still blank here.
    EXPECT_EQ(RowText(console, 9, 28, 57), "  ╔══════════════════════╗    ") << c.name;
    EXPECT_EQ(RowText(console, 10, 29, 56), std::string(" ║") + c.first + "║ ▒▒") << c.name;
    EXPECT_EQ(RowText(console, 11, 29, 56), std::string(" ║") + c.second + "║ ▒▒") << c.name;
    EXPECT_EQ(RowText(console, 12, 29, 56), " ╚══════════════════════╝ ▒▒") << c.name;
    EXPECT_EQ(RowText(console, 13, 31, 57), " ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ ") << c.name;
    // These cells sample the left margin, the frame, the first and last text cell and the right
    // margin.
    for (auto [column, row] : {std::pair{29, 9}, {30, 10}, {31, 10}, {52, 11}, {54, 12}}) {
      EXPECT_EQ(ForegroundAt(console, column, row), kYellow) << c.name << " " << column << "," << row;
      EXPECT_EQ(BackgroundAt(console, column, row), c.background) << c.name << " " << column << "," << row;
    }
    EXPECT_EQ(ForegroundAt(console, 55, 10), kDarkGrey) << c.name;
    EXPECT_EQ(BackgroundAt(console, 32, 13), kBlack) << c.name;
    // The hidden cursor is left at column 35 of row 2, outside the box, where the cell is still
    // blue.
    EXPECT_EQ(console.CursorColumn(), 35) << c.name;
    EXPECT_EQ(console.CursorRow(), 2) << c.name;
    EXPECT_TRUE(CursorHidden(console)) << c.name;
    EXPECT_EQ(BackgroundAt(console, 35, 2), kBlue) << c.name;
  }
}

TEST_F(PrinterBoxes, NotReadyReportBeepsLowAndWaitsForEsc) {
  // Return and x must not end the wait; y shows that nothing after Esc is read.
  keys.Press({"Return", "x", "Esc", "y"});
  ReportPrinterNotReady(console);
  EXPECT_EQ(TextAt(console, 31, 10, 22), " Drucker nicht bereit!");
  EXPECT_EQ(sound.Frequencies(), std::vector<int>{1000});
  EXPECT_EQ(keys.Remaining(), 1u);  // the key after Esc stays
}

}  // namespace

}  // namespace brevanto
