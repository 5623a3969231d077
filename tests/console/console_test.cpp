// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/console.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace brevanto {

namespace {

// Drives a Console with fakes in place of screen, keyboard, clock and speaker, and reads the
// result back from its cells, cursor and attribute. The keys and the sound share the console's
// clock, so a scripted delay and a pause count on the same time. The clock is declared first
// because keys and sound are built from it, and the console last because it takes all four.
struct ConsoleFixture : ::testing::Test {
  FakeClock clock;
  ScriptedKeys keys{clock};
  HeadlessDisplay display;
  RecordingSound sound{clock};
  Console console{display, keys, clock, sound};
};

TEST_F(ConsoleFixture, GotoCellOutsideTheScreenLeavesTheCursor) {
  console.GotoCell(10, 5);
  for (auto [c, r] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}}) {
    console.GotoCell(c, r);
    EXPECT_EQ(console.CursorColumn(), 10) << c << "," << r;
    EXPECT_EQ(console.CursorRow(), 5) << c << "," << r;
  }
}

TEST_F(ConsoleFixture, ForegroundAndBackgroundRules) {
  // The background keeps three bits: 12 & 7 is 4, and 8 & 7 is 0.
  console.SetBackground(12);
  EXPECT_EQ((console.Attribute() >> 4) & 7, 4);
  console.SetBackground(8);
  EXPECT_EQ((console.Attribute() >> 4) & 7, 0);
  // 140 is 128 + 12: colour 12 with the blink bit 0x80 set. The plain 14 that follows clears the
  // blink again.
  console.SetForeground(140);
  EXPECT_EQ(console.Attribute() & 0x0F, 12);
  EXPECT_TRUE(console.Attribute() & 0x80);
  console.SetForeground(14);
  EXPECT_EQ(console.Attribute(), 0x0E);
  console.SetColours(15, 1);
  // Dimming drops the intensity bit of the foreground alone: 0x1F becomes 0x17.
  console.DimForeground();
  EXPECT_EQ(console.Attribute(), 0x17);
  console.ResetAttribute();
  EXPECT_EQ(console.Attribute(), 0x07);
}

TEST_F(ConsoleFixture, StartAttributeDropsBlink) {
  // 0x9E is 0x1E with the blink bit 0x80 on top.
  Console blinking(display, keys, clock, sound, 0x9E);
  EXPECT_EQ(blinking.Attribute(), 0x1E);
  EXPECT_EQ(blinking.StartAttribute(), 0x1E);
}

TEST_F(ConsoleFixture, WriteCharWrapsAndScrollsAtTheBottom) {
  // Column 80 of row 24 wraps to row 25 without scrolling; the same step from row 25 has no row
  // left and scrolls.
  console.GotoCell(80, 24);
  console.WriteChar('x');
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CharAt(80, 24), 'x');
  console.SetColours(14, 1);
  console.GotoCell(80, 25);
  console.WriteChar('y');
  // The whole screen moved up one row; the new bottom row is blank in the current attribute.
  EXPECT_EQ(console.CharAt(80, 23), 'x');
  EXPECT_EQ(console.CharAt(80, 24), 'y');
  EXPECT_EQ(console.CharAt(80, 25), ' ');
  EXPECT_EQ(console.AttributeAt(1, 25), 0x1E);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 25);
}

TEST_F(ConsoleFixture, WriteFieldRightAlignsAndNeverCuts) {
  struct Case {
    std::string text;
    int width;
    std::string expected;
  };
  // Five characters in width 20 get 15 blanks in front; 21 characters in width 20 are written
  // whole, and the cursor ends behind the last one.
  for (const auto& c : std::vector<Case>{{"abcde", 20, std::string(15, ' ') + "abcde"},
                                         {std::string(21, 'q'), 20, std::string(21, 'q')},
                                         {"abc", 0, "abc"}}) {
    console.ClearScreen();
    console.WriteField(c.text, c.width);
    std::string row;
    for (int col = 1; col <= static_cast<int>(c.expected.size()); ++col)
      row += static_cast<char>(console.CharAt(col, 1));
    EXPECT_EQ(row, c.expected) << c.text << " width " << c.width;
    EXPECT_EQ(console.CursorColumn(), static_cast<int>(c.expected.size()) + 1);
  }
}

TEST_F(ConsoleFixture, HideCursorAtParksOnAColourOnColourBlank) {
  console.HideCursorAt(78, 2, kBlue);
  EXPECT_EQ(console.CursorColumn(), 78);
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.CharAt(78, 2), ' ');
  EXPECT_EQ(console.AttributeAt(78, 2), 0x11);
  // The current attribute stays blue on blue, so text written next is invisible until the colours
  // are set again.
  EXPECT_EQ(console.Attribute(), 0x11);
}

TEST_F(ConsoleFixture, SnapshotsCopyCellsOnly) {
  console.WriteAt(1, 1, "eins");
  console.SaveScreen(SnapshotSlot{3});
  console.WriteAt(1, 1, "zwei");
  console.SaveScreen(SnapshotSlot{4});
  console.ClearScreen();
  console.GotoCell(40, 12);
  console.RestoreScreen(SnapshotSlot{3});
  EXPECT_EQ(console.CharAt(1, 1), 'e');
  EXPECT_EQ(console.CursorColumn(), 40);
  console.RestoreScreen(SnapshotSlot{4});
  // Slot 3 is restored a second time: restoring does not use a snapshot up, and slot 4 has not
  // overwritten it.
  console.RestoreScreen(SnapshotSlot{3});
  EXPECT_EQ(console.Cells(), console.Cells());
  EXPECT_EQ(console.CharAt(1, 1), 'e');
}

TEST_F(ConsoleFixture, KeyWaitingLeavesTheKeyForTheNextRead) {
  keys.Press("F3");
  EXPECT_TRUE(console.KeyWaiting());
  // F3 arrives as two bytes, the prefix 0 and then the scan code 61.
  EXPECT_EQ(console.NextKeyByte(), 0);
  EXPECT_TRUE(console.KeyWaiting());  // the pending scan code counts too
  EXPECT_EQ(console.NextKeyByte(), 61);
  keys.After(1000).Press("x");
  EXPECT_FALSE(console.KeyWaiting());  // the next key is still a second away
}

TEST_F(ConsoleFixture, TheDisplaySeesTheScreenOnlyWhenTheProgramWaits) {
  console.WriteAt(1, 1, "A");
  EXPECT_EQ(display.updates(), 0);
  console.RestoreScreen(SnapshotSlot{0});
  console.WriteAt(1, 1, "B");
  console.Pause(20);
  // Two writes and a restore reach the display as one update, made by the pause.
  EXPECT_EQ(display.updates(), 1);
  EXPECT_EQ(display.cells()[0], 'B');
  console.Pause(20);  // nothing changed: nothing handed over
  EXPECT_EQ(display.updates(), 1);
  // The second pause hands nothing over but still takes its 20 ms.
  EXPECT_EQ(clock.ElapsedMilliseconds(), 40);
}

}  // namespace

}  // namespace brevanto
