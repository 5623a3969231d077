// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/message_boxes.h"

#include "support/console_fixture.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

using MessageBoxes = ConsoleTest;

TEST_F(MessageBoxes, AlertBoxGeometryColoursShadowAndPark) {
  console.SetBackground(kBlue);
  console.ClearScreen();
  AlertBox(console, cp437("Falscher Pfad      "));
  EXPECT_EQ(RowText(console, 3, 49, 73), " ╔═════════════════════╗ ");
  EXPECT_EQ(RowText(console, 4, 49, 73), " ║ Falscher Pfad       ║ ");
  EXPECT_EQ(RowText(console, 5, 49, 73), " ╚═════════════════════╝ ");
  // 19 characters right-aligned in width 20: one blank, the text in 51..70; 71 keeps what was beneath.
  EXPECT_EQ(BackgroundAt(console, 70, 4), kRed);
  EXPECT_EQ(BackgroundAt(console, 71, 4), kBlue);
  // The shadow is two columns wide and starts one row below the top of the frame, so row 3 shows
  // none. Its bottom row runs from column 52 to 75.
  EXPECT_EQ(RowText(console, 4, 74, 75), "▒▒");
  EXPECT_EQ(RowText(console, 5, 74, 75), "▒▒");
  EXPECT_EQ(RowText(console, 3, 74, 75), "  ");
  EXPECT_EQ(RowText(console, 6, 51, 76), " ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ ");
  EXPECT_EQ(ForegroundAt(console, 52, 6), kDarkGrey);
  EXPECT_EQ(BackgroundAt(console, 52, 6), kBlack);
  EXPECT_EQ(console.CursorColumn(), 78);
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_TRUE(CursorHidden(console));
  // Blue on blue is left behind, not the box's red, so a caller has to set its colours before
  // writing visible text.
  EXPECT_EQ(console.Attribute(), 0x11);
}

// The texts fill their width exactly, so the cells directly left and right of them must be the
// frame. A title_column of 0 means that no title is looked for.
TEST_F(MessageBoxes, EachBoxAtItsPlace) {
  struct Case {
    const char* name;
    void (*draw)(Console&);
    int text_column, text_row, width, title_column, park_column, park_row, fg, bg;
  };
  const Case cases[] = {
      {"NoteBox", [](Console& c) { NoteBox(c, std::string(22, 'a'), std::string(22, 'b')); }, 51, 5, 22, 0, 78, 2,
       kBlack, kGreen},
      {"WideNoteBox", [](Console& c) { WideNoteBox(c, std::string(32, 'a'), std::string(32, 'b')); }, 41, 5, 32, 0, 78,
       2, kBlack, kMagenta},
      {"InfoBox", [](Console& c) { InfoBox(c, std::string(21, 'a')); }, 31, 9, 21, 35, 53, 10, kBlack, kLightGrey},
      {"InfoBoxLow", [](Console& c) { InfoBoxLow(c, std::string(21, 'a')); }, 41, 11, 21, 45, 63, 12, kBlack,
       kLightGrey},
      {"PlainBox", [](Console& c) { PlainBox(c, std::string(21, 'a')); }, 41, 11, 21, 0, 63, 12, kBlack, kLightGrey},
  };
  for (const auto& c : cases) {
    // InfoBoxLow and PlainBox stand at the same place; without clearing, the frame and text of the
    // first could pass for those of the second.
    console.ClearScreen();
    c.draw(console);
    EXPECT_EQ(TextAt(console, c.text_column, c.text_row, c.width), std::string(c.width, 'a')) << c.name;
    EXPECT_EQ(TextAt(console, c.text_column - 1, c.text_row, 1), "║") << c.name;
    EXPECT_EQ(TextAt(console, c.text_column + c.width, c.text_row, 1), "║") << c.name;
    EXPECT_EQ(ForegroundAt(console, c.text_column, c.text_row), c.fg) << c.name;
    EXPECT_EQ(BackgroundAt(console, c.text_column, c.text_row), c.bg) << c.name;
    if (c.title_column != 0) {
      EXPECT_EQ(TextAt(console, c.title_column, c.text_row - 1, 13), " Information ") << c.name;
    }
    EXPECT_EQ(console.CursorColumn(), c.park_column) << c.name;
    EXPECT_EQ(console.CursorRow(), c.park_row) << c.name;
    EXPECT_TRUE(CursorHidden(console)) << c.name;
  }
}

TEST_F(MessageBoxes, WideNoteBoxFrameIsYellowOnMagentaWithItsShadow) {
  WideNoteBox(console, "a", "b");
  EXPECT_EQ(ForegroundAt(console, 41, 4), kYellow);
  EXPECT_EQ(BackgroundAt(console, 41, 4), kMagenta);
  for (int row = 5; row <= 7; ++row) EXPECT_EQ(TextAt(console, 75, row, 2), "▒▒") << row;
  // The shade character takes several bytes in UTF-8, so the row is built by appending;
  // std::string's count constructor repeats a single byte.
  std::string shadow_row;
  for (int i = 0; i < 35; ++i) shadow_row += "▒";
  EXPECT_EQ(TextAt(console, 42, 8, 35), shadow_row);
  EXPECT_EQ(TextAt(console, 41, 8, 1), " ");
}

// Both texts include column 51, but the boxes lie on different rows, 4 and 9, so the later one
// must leave the earlier text whole.
TEST_F(MessageBoxes, LaterBoxCoversEarlierOneOnlyWhereTheyOverlap) {
  AlertBox(console, std::string(21, 'x'));
  InfoBox(console, std::string(21, 'y'));
  EXPECT_EQ(TextAt(console, 51, 4, 21), std::string(21, 'x'));
  EXPECT_EQ(TextAt(console, 31, 9, 21), std::string(21, 'y'));
}

TEST_F(MessageBoxes, BeepsAreFiftyMillisecondTones) {
  HighBeep(console);
  LowBeep(console);
  // Each beep leaves two entries, the tone and a frequency of 0 that ends it; entry 2 is therefore
  // the start of the low beep.
  ASSERT_EQ(sound.tones.size(), 4u);
  EXPECT_EQ(sound.tones[0].frequency, 2000);
  EXPECT_EQ(sound.tones[1].frequency, 0);
  EXPECT_EQ(sound.tones[1].at_ms - sound.tones[0].at_ms, 50);
  EXPECT_EQ(sound.tones[2].frequency, 1000);
}

TEST_F(MessageBoxes, WaitForEscDropsEverythingElse) {
  // The wait reads up to and including Esc and leaves what follows in the queue, here the x. The
  // second wait must therefore get past that x before it meets its own 27.
  keys.Press({"Return", "a", "F3", "Esc", "x"});
  WaitForEsc(console);
  EXPECT_EQ(keys.Remaining(), 1u);
  // Alt+] arrives as 0 and 27: the 27 ends the wait like Esc.
  keys.Bytes({0, 27, 'z'});
  WaitForEsc(console);  // drops the 'x' left over, then the 0
  EXPECT_EQ(keys.Remaining(), 1u);
}

}  // namespace

}  // namespace brevanto
