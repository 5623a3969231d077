#include "shell/menu_bar.h"

#include "support/console_fixture.h"

namespace {

using MenuBarTest = ConsoleTest;

TEST_F(MenuBarTest, ResultsOfTheKeys) {
  struct Case {
    int menu;
    std::vector<std::string_view> keys;
    std::string expected;
  };
  const Case cases[] = {
      {1, {"Return"}, "1"},
      {4, {"Down", "Down", "Return"}, "1"},  // two items: Down on item 2 wraps to item 1
      {4, {"Up", "Return"}, "2"},
      {2, {"Down", "Down", "F1"}, "f13"},
      {2, {"F10"}, "f10"},
      {1, {"Alt+Q"}, "altx"},
      {1, {"Alt+X"}, "altx"},
      {3, {"Shift+F3"}, "sf3"},
      {3, {"Shift+F4"}, "sf4"},
      {5, {"Alt+P"}, "altp"},
      {5, {"Alt+R"}, "altr"},
      {5, {"Alt+B"}, "altb"},
      {5, {"Alt+D"}, "altd"},
      {5, {"Alt+N"}, "altn"},
      {1, {"Left"}, "left"},
      {1, {"Right"}, "right"},
      {1, {"Esc"}, "esc"},
      {1, {"Down", "Home", "End", "PgUp", "PgDn", "Return"}, "2"},
      {1, {"2", "a", "Ctrl+C", "Alt+E", "Return"}, "1"},  // letters, digits, Ctrl+C, unknown Alt keys do nothing
      {1, {"F2"}, "f2"},
      {1, {"F9"}, "f9"},
      {1, {"Up", "Return"}, "5"},
  };
  for (const auto& c : cases) {
    for (auto k : c.keys) keys.Press(k);
    EXPECT_EQ(MenuBar(console, c.menu), c.expected) << "menu " << c.menu << " first key " << c.keys[0];
    EXPECT_TRUE(keys.Empty());
  }
}

TEST_F(MenuBarTest, EveryCallStartsOnItemOne) {
  keys.Press({"Down", "Down", "Esc", "Return"});
  EXPECT_EQ(MenuBar(console, 1), "esc");
  EXPECT_EQ(MenuBar(console, 1), "1");
}

TEST_F(MenuBarTest, MenuFiveBoxGeometry) {
  keys.Press("Down");
  try {
    MenuBar(console, 5);
  } catch (const KeysExhausted&) {
  }
  EXPECT_EQ(TextAt(console, 71, 2, 6), " Quit ");
  EXPECT_EQ(BackgroundAt(console, 71, 2), kGreen);
  EXPECT_EQ(TextAt(console, 51, 3, 27), " ╔═══════════════════════╗ ");
  EXPECT_EQ(TextAt(console, 51, 4, 27), " ║  Programm beenden     ║ ");
  EXPECT_EQ(TextAt(console, 51, 5, 27), " ║  Hilfe            F1  ║ ");
  EXPECT_EQ(TextAt(console, 51, 6, 27), " ╚═══════════════════════╝ ");
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(TextAt(console, 78, row, 2), "▒▒") << row;
  EXPECT_EQ(TextAt(console, 78, 3, 2), "  ");
  EXPECT_EQ(TextAt(console, 52, 7, 1), " ");
  EXPECT_EQ(TextAt(console, 53, 7, 27), [] { std::string s; for (int i = 0; i < 27; ++i) s += "▒"; return s; }());
  // Item 2 highlighted in yellow on black, item 1 black on green.
  EXPECT_EQ(ForegroundAt(console, 54, 5), kYellow);
  EXPECT_EQ(BackgroundAt(console, 54, 5), kBlack);
  EXPECT_EQ(BackgroundAt(console, 54, 4), kGreen);
  EXPECT_EQ(BackgroundAt(console, 53, 5), kGreen);
  EXPECT_EQ(console.CursorColumn(), 77);
  EXPECT_EQ(console.CursorRow(), 5);
  EXPECT_TRUE(CursorHidden(console));
}

TEST_F(MenuBarTest, MenuOneIsFiveItemsHigh) {
  try {
    MenuBar(console, 1);
  } catch (const KeysExhausted&) {
  }
  EXPECT_EQ(TextAt(console, 2, 3, 2), " ╔");
  EXPECT_EQ(TextAt(console, 2, 9, 3), " ╚═");
  EXPECT_EQ(TextAt(console, 5, 8, 20), " Rücksicherung    F5");
  EXPECT_EQ(TextAt(console, 29, 10, 1), "▒");
  EXPECT_EQ(TextAt(console, 29, 4, 2), "▒▒");
  EXPECT_EQ(TextAt(console, 4, 10, 1), "▒");
  EXPECT_EQ(TextAt(console, 3, 10, 1), " ");
}

}  // namespace
