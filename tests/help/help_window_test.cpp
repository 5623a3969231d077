// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_window.h"

#include <gtest/gtest.h>

#include "help/help_texts.h"
#include "notepad/notepad_page.h"
#include "shell/menu_bar.h"
#include "support/test_machine.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

struct HelpWindow : ::testing::Test {
  TestMachine m;
  // Without scripted keys the run stops while the window waits for one, so the page stays on
  // screen for the checks.
  RunOutcome Show(char code) {
    return m.Run([&] { ShowHelp(m.platform, HelpCode{code}); });
  }
  // The first and last line shown in the window.
  std::string FirstLine() { return m.Text(18, 5, 40); }
  // Row 19 is the last of the 15 text lines, which start on row 5.
  std::string Footer() { return m.Text(18, 19, 40); }
};

// The pages are held in code page 437, one byte per character, so size() gives columns. They are
// converted here to compare with the UTF-8 literals of the tests.
std::string Utf8(const std::string& cp) { return Utf8FromCp437(cp); }

TEST(HelpTexts, EveryPageIsFifteenLinesOfFortyWithItsFooter) {
  struct Text {
    const char* name;
    const std::vector<HelpPage>& pages;
    std::size_t count;
    // Column of the footer's first dash, counted from 1; 0 stands for a text whose footer has no
    // page number.
    int footer_column;
  };
  const Text texts[] = {
      {"main", MainHelp(), 20, 16}, {"notepad", NotepadHelp(), 1, 0}, {"files", FileManagerHelp(), 2, 17}};
  for (const auto& text : texts) {
    ASSERT_EQ(text.pages.size(), text.count) << text.name;
    for (std::size_t p = 0; p < text.pages.size(); ++p) {
      for (const auto& line : text.pages[p])
        EXPECT_EQ(line.size(), 40u) << text.name << " page " << p + 1 << ": " << Utf8(line);
      const std::string& last = text.pages[p][14];
      if (text.footer_column > 0) {
        // Column 16 gives 15 blanks and then "- 1 -". From page 10 on the footer is one character
        // longer, so the check for blanks behind it starts at expected.size() and not at a fixed
        // column.
        std::string expected = std::string(text.footer_column - 1, ' ') + "- " + std::to_string(p + 1) + " -";
        EXPECT_EQ(last.substr(0, expected.size()), expected) << text.name << " page " << p + 1;
        EXPECT_EQ(last.find_first_not_of(' ', expected.size()), std::string::npos) << text.name << " page " << p + 1;
      } else {
        EXPECT_EQ(Utf8(last), "           > Ende mit ESC <             ");
      }
    }
  }
  EXPECT_EQ(Utf8(MainHelp()[0][0]), "         Hilfe im Hauptmenue            ");
  EXPECT_EQ(Utf8(NotepadHelp()[0][0]), "          Hilfe im Notizblock           ");
  EXPECT_EQ(Utf8(FileManagerHelp()[0][0]), "      Hilfe in der Verzeichnismaske     ");
}

TEST(HelpTexts, TableOfContentsAndHeadings) {
  const auto& main = MainHelp();
  EXPECT_EQ(Utf8(main[0][2]), "  Inhalt                         Seite  ");
  EXPECT_EQ(Utf8(main[0][4]), "  Hotkeys im Hauptmenue            3    ");
  EXPECT_EQ(Utf8(main[0][10]), " Blättern mit   PgUp,   Ctrl+PgUp       ");
  EXPECT_EQ(Utf8(main[1][0]), "  Inhalt                         Seite  ");
  EXPECT_EQ(Utf8(main[1][1]), "  Daten-Rücksicherung              9    ");
  EXPECT_EQ(Utf8(main[1][13]), "  Hinweis                         20    ");
  const std::pair<int, const char*> headings[] = {
      {3, "Hotkeys im Hauptmenue:"}, {5, "Datei öffnen:"}, {10, "Datei editieren:"}, {16, "Etikettendruck:"},
      {17, "Notizblock:"},           {19, "Ende:"},        {20, "Hinweis:"}};
  for (auto [page, heading] : headings) {
    EXPECT_EQ(Utf8(main[page - 1][0]).substr(0, std::string(heading).size()), heading) << page;
    EXPECT_EQ(main[page - 1][1], std::string(40, ' ')) << page;
  }
}

// The pages describe this program: its own hot keys and figures, not others.
TEST(HelpTexts, HotKeyPageListsEveryHotKeyOfTheMenus) {
  const HelpPage& page = MainHelp()[2];
  for (int menu = 1; menu <= kMenuCount; ++menu) {
    for (const MenuItem& item : Menu(menu).items) {
      const std::string text = item.text;
      const std::string label = text.substr(text.find_last_of(' ') + 1);
      if (label.empty()) continue;  // an item without a hot key
      bool listed = false;
      for (const auto& line : page) listed = listed || Utf8(line).rfind(" " + label + " ", 0) == 0;
      EXPECT_TRUE(listed) << label << " of " << text;
    }
  }
}

// The expected words are built from the notepad's own constants, so a change of its size fails
// here until page 17 is changed as well.
TEST(HelpTexts, NotepadPageGivesTheNotepadsOwnSize) {
  const std::string size =
      std::to_string(kNotepadLines) + " Zeilen zu " + std::to_string(kNotepadLineWidth) + " Zeichen";
  bool found = false;
  for (const auto& line : MainHelp()[16]) found = found || Utf8(line).find(size) != std::string::npos;
  EXPECT_TRUE(found) << size;
}

TEST_F(HelpWindow, CodesOpenTheirPages) {
  const std::pair<char, std::string> cases[] = {
      {'0', "Datei öffnen:"},
      {'4', "Daten-Rücksicherung:"},
      {'5', "Datei editieren:"},
      {'9', "Daten-Export:"},
      {'A', "Listendruck:"},
      {'B', "Etikettendruck:"},
      {'C', "Notizblock:"},
      {'D', "Notizblock:"},
      {'E', "Ende:"},
      {'F', "Hilfesystem:"},
      {'m', "         Hilfe im Hauptmenue"},
      {'e', "Datei editieren:"},
      {'w', "Datei erweitern:"},
      {'n', "          Hilfe im Notizblock"},
      {'v', "      Hilfe in der Verzeichnismaske"},
  };
  for (const auto& [code, first] : cases) {
    TestMachine machine;
    machine.Run([&] { ShowHelp(machine.platform, HelpCode{code}); });
    // Text counts columns, but first.size() counts UTF-8 bytes. "Datei öffnen:" has 13 columns and
    // 14 bytes, so 14 columns are read, which is enough, and substr cuts the result back to 14
    // bytes.
    EXPECT_EQ(machine.Text(18, 5, static_cast<int>(Utf8(cp437(first)).size())).substr(0, first.size()), first) << code;
  }
}

// The top line fills 44 columns from column 16: 2 + 12 + 14 for the title + 14 + 2.
TEST_F(HelpWindow, FrameAndBlackShadow) {
  Show('m');
  std::string top = " ╔";
  for (int i = 0; i < 12; ++i) top += "═";
  top += " Hilfefenster ";
  for (int i = 0; i < 14; ++i) top += "═";
  top += "╗ ";
  EXPECT_EQ(m.Text(16, 4, 44), top);
  EXPECT_EQ(m.Text(16, 12, 2), " ║");
  EXPECT_EQ(m.Text(58, 12, 2), "║ ");
  EXPECT_EQ(m.console.AttributeAt(60, 5), 0x00);
  EXPECT_EQ(m.console.AttributeAt(18, 21), 0x00);
  EXPECT_EQ(m.Text(61, 21, 1), "▒");
  // The shadow's bottom row begins at column 18, so the cell to its left must not be black and
  // shaded at once.
  EXPECT_EQ(m.console.AttributeAt(17, 21) == 0x00 && m.Text(17, 21, 1) == "▒", false);
  EXPECT_EQ(m.console.CursorColumn(), 78);
  EXPECT_EQ(m.console.CursorRow(), 2);
  EXPECT_TRUE(CursorHidden(m.console));
}

// Paging stops at the first and last page instead of going round. Code 'e' opens page 10, so PgUp
// shows page 9, and the three keys after it change nothing.
TEST_F(HelpWindow, PagingStaysWithinTheText) {
  struct Case {
    char code;
    std::vector<std::string_view> keys;
    std::string footer;
  };
  const Case cases[] = {
      {'m', {"PgUp"}, "- 1 -"},
      {'m', {"PgDn", "PgDn"}, "- 3 -"},
      {'m', {"Ctrl+PgDn"}, "- 20 -"},
      {'m', {"Ctrl+PgDn", "PgDn"}, "- 20 -"},
      {'m', {"Ctrl+PgDn", "Ctrl+PgUp"}, "- 1 -"},
      {'v', {"PgDn", "PgDn"}, "- 2 -"},
      {'e', {"PgUp", "x", "Return", "Home"}, "- 9 -"},
  };
  for (const auto& c : cases) {
    TestMachine machine;
    for (auto k : c.keys) machine.keys.Press(k);
    machine.Run([&] { ShowHelp(machine.platform, HelpCode{c.code}); });
    EXPECT_NE(machine.Text(18, 19, 40).find(c.footer), std::string::npos) << c.code << " " << c.keys[0];
  }
}

TEST_F(HelpWindow, NotepadHelpHasOnePage) {
  for (auto key : {"PgUp", "PgDn", "Ctrl+PgUp", "Ctrl+PgDn"}) {
    TestMachine machine;
    machine.keys.Press(key);
    machine.Run([&] { ShowHelp(machine.platform, HelpCode::kNotepad); });
    EXPECT_EQ(machine.Text(18, 19, 40), "           > Ende mit ESC <             ") << key;
  }
}

// Text and colours are put under the window first, so that a cell not restored would differ. The
// PgDn makes sure that turning a page does not spoil the saved screen.
TEST_F(HelpWindow, EscLeavesTheScreenAsBefore) {
  m.console.SetColours(kYellow, kBlue);
  m.console.ClearScreen();
  m.console.WriteAt(20, 8, "unter dem Fenster");
  auto before = m.console.Cells();
  m.keys.Press({"PgDn", "Esc"});
  auto outcome = Show('m');
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.console.Cells(), before);
}

TEST_F(HelpWindow, TwoIdleMinutesStartTheScreenSaver) {
  // Times are in milliseconds: 125000 is five seconds past the two minutes.
  m.keys.Press("PgDn").After(125000).Press("x").After(1000).Press("PgDn");
  auto outcome = Show('m');
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // The saver took the x; the window came back on page 2, and the next PgDn turned to page 3.
  EXPECT_EQ(Footer(), "               - 3 -                    ");
  EXPECT_EQ(m.Text(16, 4, 2), " ╔");
}

// One second short of the limit the saver is not yet up. Had it started, it would have taken the
// PgDn and the footer would still show page 1.
TEST_F(HelpWindow, ShorterWaitsKeepTheWindow) {
  m.keys.After(119000).Press("PgDn");
  Show('m');
  EXPECT_EQ(Footer(), "               - 2 -                    ");
}

TEST_F(HelpWindow, AcrossMidnightTheSaverStartsAtOnce) {
  m.clock.Set(2026, 12, 31, 23, 59, 58);
  // The day turns two seconds after the start, so x arrives one second into the new day.
  m.keys.After(3000).Press("x").Press("Esc");
  auto outcome = Show('m');
  EXPECT_FALSE(outcome.waiting_for_key) << outcome;
  // Had the saver not taken the x, Esc would still have ended the window; the proof is the clock:
  // the saver started as soon as the day turned (after 2 s), not 120 s later.
  EXPECT_LT(m.clock.ElapsedMilliseconds(), 10000);
}

}  // namespace

}  // namespace brevanto
