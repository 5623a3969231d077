// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_bar.h"

#include "support/console_fixture.h"

namespace brevanto {

namespace {

using MenuBarTest = ConsoleTest;

TEST_F(MenuBarTest, ResultsOfTheKeys) {
  struct Case {
    int menu;
    std::vector<std::string_view> keys;
    MenuChoice expected;
  };
  // The item returned is the one highlighted, even when a hot key ended the call: Down, Alt+X in
  // menu 2 gives item 2. Alt+Q comes back as kAltX, so callers need not tell the two apart. Up on
  // item 1 of menu 1 wraps to item 5.
  const Case cases[] = {
      {1, {"Return"}, {KeyName::kReturn, 1}},
      {4, {"Down", "Down", "Return"}, {KeyName::kReturn, 1}},  // two items: Down on item 2 wraps to item 1
      {4, {"Up", "Return"}, {KeyName::kReturn, 2}},
      {2, {"Down", "Down", "F1"}, {KeyName::kF1, 3}},
      {2, {"F10"}, {KeyName::kF10, 1}},
      {1, {"Alt+Q"}, {KeyName::kAltX, 1}},
      {1, {"Alt+X"}, {KeyName::kAltX, 1}},
      {3, {"Shift+F3"}, {KeyName::kShiftF3, 1}},
      {3, {"Shift+F4"}, {KeyName::kShiftF4, 1}},
      {5, {"Alt+P"}, {KeyName::kAltP, 1}},
      {5, {"Alt+R"}, {KeyName::kAltR, 1}},
      {5, {"Alt+B"}, {KeyName::kAltB, 1}},
      {5, {"Alt+D"}, {KeyName::kAltD, 1}},
      {5, {"Alt+N"}, {KeyName::kAltN, 1}},
      {1, {"Left"}, {KeyName::kLeft, 1}},
      {1, {"Right"}, {KeyName::kRight, 1}},
      {1, {"Esc"}, {KeyName::kEsc, 1}},
      {1, {"Down", "Home", "End", "PgUp", "PgDn", "Return"}, {KeyName::kReturn, 2}},
      // letters, digits, Ctrl+C, unknown Alt keys do nothing
      {1, {"2", "a", "Ctrl+C", "Alt+E", "Return"}, {KeyName::kReturn, 1}},
      {1, {"F2"}, {KeyName::kF2, 1}},
      {1, {"F9"}, {KeyName::kF9, 1}},
      {1, {"Up", "Return"}, {KeyName::kReturn, 5}},
      {2, {"Down", "Alt+X"}, {KeyName::kAltX, 2}},
  };
  for (const auto& c : cases) {
    for (auto k : c.keys) keys.Press(k);
    EXPECT_EQ(MenuBar(console, c.menu), c.expected) << "menu " << c.menu << " first key " << c.keys[0];
    // Proves that the call read up to the last key; one left over would also run into the next
    // case, which shares this queue.
    EXPECT_TRUE(keys.Empty());
  }
}

TEST_F(MenuBarTest, EveryCallStartsOnItemOne) {
  // The first call takes Down, Down and Esc, the second only Return. A highlight kept between
  // calls would give item 3.
  keys.Press({"Down", "Down", "Esc", "Return"});
  EXPECT_EQ(MenuBar(console, 1).key, KeyName::kEsc);
  EXPECT_EQ(MenuBar(console, 1), (MenuChoice{KeyName::kReturn, 1}));
}

TEST_F(MenuBarTest, MenuFiveBoxGeometry) {
  keys.Press("Down");
  // With the script used up, the next wait for a key throws, which leaves the open menu on the
  // screen to be looked at.
  try {
    MenuBar(console, 5);
  } catch (const KeysExhausted&) {}
  EXPECT_EQ(TextAt(console, 71, 2, 6), " Quit ");
  EXPECT_EQ(BackgroundAt(console, 71, 2), kGreen);
  EXPECT_EQ(TextAt(console, 51, 3, 27), " ╔═══════════════════════╗ ");
  EXPECT_EQ(TextAt(console, 51, 4, 27), " ║  Programm beenden     ║ ");
  EXPECT_EQ(TextAt(console, 51, 5, 27), " ║  Hilfe            F1  ║ ");
  EXPECT_EQ(TextAt(console, 51, 6, 27), " ╚═══════════════════════╝ ");
  // The shadow lies two columns to the right and one row down: the box covers columns 51 to 77 and
  // rows 3 to 6, so it shows in columns 78 and 79 from row 4, and in row 7 from column 53 to 79.
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(TextAt(console, 78, row, 2), "▒▒") << row;
  EXPECT_EQ(TextAt(console, 78, 3, 2), "  ");
  EXPECT_EQ(TextAt(console, 52, 7, 1), " ");
  // The string is built in a loop because ▒ is several bytes in UTF-8 and cannot be a single fill
  // char.
  EXPECT_EQ(TextAt(console, 53, 7, 27), [] {
    std::string s;
    for (int i = 0; i < 27; ++i) s += "▒";
    return s;
  }());
  // Item 2 highlighted in yellow on black, item 1 black on green.
  EXPECT_EQ(ForegroundAt(console, 54, 5), kYellow);
  EXPECT_EQ(BackgroundAt(console, 54, 5), kBlack);
  EXPECT_EQ(BackgroundAt(console, 54, 4), kGreen);
  // The highlight starts at column 54, so the blank next to the frame stays green.
  EXPECT_EQ(BackgroundAt(console, 53, 5), kGreen);
  EXPECT_EQ(console.CursorColumn(), 77);
  EXPECT_EQ(console.CursorRow(), 5);
  EXPECT_TRUE(CursorHidden(console));
}

// The height follows the items: five fill rows 4 to 8, which puts the bottom edge in row 9 and the
// shadow in row 10.
TEST_F(MenuBarTest, MenuOneIsFiveItemsHigh) {
  try {
    MenuBar(console, 1);
  } catch (const KeysExhausted&) {}
  EXPECT_EQ(TextAt(console, 2, 3, 2), " ╔");
  EXPECT_EQ(TextAt(console, 2, 9, 3), " ╚═");
  EXPECT_EQ(TextAt(console, 5, 8, 20), " Rücksicherung    F5");
  EXPECT_EQ(TextAt(console, 29, 10, 1), "▒");
  EXPECT_EQ(TextAt(console, 29, 4, 2), "▒▒");
  EXPECT_EQ(TextAt(console, 4, 10, 1), "▒");
  EXPECT_EQ(TextAt(console, 3, 10, 1), " ");
}

}  // namespace

}  // namespace brevanto
