// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/screen_saver.h"

#include "support/console_fixture.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

using ScreenSaver = ConsoleTest;

TEST_F(ScreenSaver, KeyEndsItAndOnlyItsFirstByteIsRead) {
  keys.Press("F3");  // 0 then 61: the saver drops the 0, the scan code stays
  ShowScreenSaver(console, 1);
  EXPECT_EQ(keys.Remaining(), 1u);
  EXPECT_EQ(console.NextKeyByte(), 61);
}

TEST_F(ScreenSaver, ScreenIsBlackWithTheBoxWithinItsBounds) {
  // A key ten minutes away: the saver wanders meanwhile; every frame shown stays in bounds.
  // A box cut off at the screen's edge would show fewer than its four lines, or its
  // last line ("...Taste...") not at the bottom: every frame must show it whole.
  struct BoundsDisplay : Display {
    void Show(const ScreenCells& cells, int, int) override {
      int top = 0, bottom = 0;
      for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
          std::uint8_t ch = cells[CellOffset(column, row)], attr = cells[CellOffset(column, row) + 1];
          if ((attr & 0x0F) == kYellow && ch != ' ') {
            max_column = std::max(max_column, column);
            if (top == 0) top = row;
            bottom = row;
          }
          if ((attr & 0x70) != 0) coloured_background = true;
        }
      ++frames;
      if (top == 0) return;
      max_row = std::max(max_row, bottom);
      std::string last_line;
      for (int column = 1; column <= 80; ++column) last_line += static_cast<char>(cells[CellOffset(column, bottom)]);
      if (bottom - top != 3 || last_line.find("Taste") == std::string::npos) ++cut_boxes;
    }
    bool IsMonochrome() const override { return false; }
    int max_column = 0, max_row = 0, frames = 0, cut_boxes = 0;
    bool coloured_background = false;
  } bounds;
  Console watched(bounds, keys, clock, sound);
  keys.After(600000).Press("x");
  ShowScreenSaver(watched, 7);
  EXPECT_GT(bounds.frames, 100);
  EXPECT_LE(bounds.max_column, 78);  // the box's last glyph column; its blank margin may reach 79
  EXPECT_EQ(bounds.cut_boxes, 0);
  EXPECT_EQ(bounds.max_row, 25);  // the lowest place of the box was drawn, and whole
  EXPECT_FALSE(bounds.coloured_background);
}

TEST_F(ScreenSaver, BoxText) {
  // Keeps the first frame that shows the box.
  struct BoxFrame : Display {
    void Show(const ScreenCells& c, int, int) override {
      if (seen) return;
      for (int i = 0; i < kScreenBytes; i += 2)
        if ((c[i + 1] & 0x0F) == kYellow && c[i] != ' ') seen = true;
      if (seen) cells = c;
    }
    bool IsMonochrome() const override { return false; }
    ScreenCells cells{};
    bool seen = false;
  } frame;
  Console watched(frame, keys, clock, sound);
  keys.After(10000).Press("x");
  ShowScreenSaver(watched, 3);
  ASSERT_TRUE(frame.seen);
  std::string text;
  int first = -1;
  for (int i = 0; i < kScreenBytes && first < 0; i += 2)
    if ((frame.cells[i + 1] & 0x0F) == kYellow && frame.cells[i] != ' ') first = i / 2 - 1;  // the margin blank
  const int column = first % 80 + 1, row = first / 80 + 1;
  auto line = [&](int r) {
    std::string bytes;
    for (int c = column; c < column + 24; ++c) bytes += static_cast<char>(frame.cells[CellOffset(c, r)]);
    return Utf8FromCp437(bytes);
  };
  EXPECT_EQ(line(row), " ╔════════════════════╗ ");
  EXPECT_EQ(line(row + 1), " ║ Bildschirm-Schoner ║ ");
  EXPECT_EQ(line(row + 2), " ║ >> QM  Software << ║ ");
  EXPECT_EQ(line(row + 3), " ╚═══════════Taste════╝ ");
}

}  // namespace

namespace {

TEST_F(ScreenSaver, AKeyEndsItWithinOneStep) {
  for (long long at : {150LL, 2950LL, 3001LL, 10000LL}) {
    FakeClock c;
    ScriptedKeys k{c};
    Console watched(display, k, c, sound);
    k.After(at).Press("x");
    ShowScreenSaver(watched, 5);
    EXPECT_TRUE(k.Empty()) << at;
    EXPECT_LE(c.ElapsedMilliseconds() - at, 100) << at;
    EXPECT_GE(c.ElapsedMilliseconds(), at) << at;
  }
}

}  // namespace

}  // namespace brevanto
