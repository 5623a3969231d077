// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "shell/dispatch.h"
#include "shell/main_loop.h"
#include "support/test_machine.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Runs start-up and the main loop on a TestMachine with scripted keys, then checks the state, the
// screen and the tones left behind. A run ends with exited set when the program quits, or with
// waiting_for_key when the loop asks for a key the script no longer has. The second is the usual
// end here, so what is checked is the moment of that wait. The machine keeps its state between
// runs, which lets a test go on with more keys.
TEST(StartUp, PrinterKindFromTheFirstArgument) {
  // Only a first argument of exactly a slash and one letter counts, in either case: "/LASER" falls
  // back to kNadel as no argument does, and in {"/d", "/l"} the second is ignored.
  const std::pair<std::vector<std::string>, PrinterKind> cases[] = {
      {{}, PrinterKind::kNadel},
      {{"/L"}, PrinterKind::kLaser},
      {{"/l"}, PrinterKind::kLaser},
      {{"/D"}, PrinterKind::kDeskjet},
      {{"/d"}, PrinterKind::kDeskjet},
      {{"/x"}, PrinterKind::kNadel},
      {{"/LASER"}, PrinterKind::kNadel},
      {{"/Laser"}, PrinterKind::kNadel},
      {{"L"}, PrinterKind::kNadel},
      {{"/"}, PrinterKind::kNadel},
      {{""}, PrinterKind::kNadel},
      {{"//"}, PrinterKind::kNadel},
      {{"/d", "/l"}, PrinterKind::kDeskjet},
  };
  for (const auto& [args, kind] : cases) {
    TestMachine m;
    m.Start(args);
    EXPECT_EQ(m.state.printer_kind, kind) << (args.empty() ? "(none)" : args[0]);
  }
}

TEST(StartUp, PasswordFileBesideTheStartDirectory) {
  // The root already ends in a backslash, so no second one may be put before the file name;
  // C:\DATEN needs one added.
  for (auto [dir, expected] : {std::pair{"C:\\", "C:\\brevanto.cfg"}, {"C:\\DATEN", "C:\\DATEN\\brevanto.cfg"}}) {
    TestMachine m;
    m.Start({}, dir);
    EXPECT_EQ(m.state.password_file_path, expected);
  }
}

TEST(StartUp, VersionBoxStaysUntilTheFirstPass) {
  TestMachine m;
  // No keys at all: start-up runs, then the first pass waits in the menu bar.
  auto outcome = m.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // The first pass restored slot 0, so the version box is gone and menu 1 is open.
  EXPECT_EQ(m.Text(2, 3, 2), " ╔");
  // Text counts screen columns, not bytes: Ö is two bytes in UTF-8 but one of these 20 columns.
  EXPECT_EQ(m.Text(5, 4, 20), " Öffnen           F3");
  EXPECT_EQ(m.Screen().find("BREVANTO Version 1.1"), std::string::npos);
}

TEST(MainLoop, AltXAndAltQEndWithTheExitText) {
  for (auto key : {"Alt+X", "Alt+Q"}) {
    TestMachine m;
    m.keys.Press(key);
    auto outcome = m.Start();
    ASSERT_TRUE(outcome.exited) << outcome;
    EXPECT_EQ(outcome.exit_code, 0);
    // The text takes 43 columns, so the 37 blanks fill the row to 80 and show that nothing of the
    // menu is left in it.
    EXPECT_EQ(m.Row(1), "      BREVANTO  wurde ordnungsgemäß beendet" + std::string(37, ' '));
    EXPECT_EQ(m.console.CursorRow(), 2);
    EXPECT_EQ(m.console.CursorColumn(), 1);
    EXPECT_EQ(m.console.AttributeAt(1, 1), 0x0F);
  }
}

TEST(MainLoop, ProgrammBeendenInMenuFive) {
  TestMachine m;
  // Left from menu 1 wraps round to menu 5, where item 1 is the one that ends the program.
  m.keys.Press({"Left", "Return"});
  auto outcome = m.Start();
  ASSERT_TRUE(outcome.exited) << outcome;
  EXPECT_EQ(outcome.exit_code, 0);
}

TEST(MainLoop, MenuMovesAndJumps) {
  struct Case {
    std::vector<std::string_view> keys;
    int menu;
  };
  // The menus form a ring of five: Alt+P opens 4, Right goes to 5, and another Right to 1. Esc
  // leads to menu 1 from wherever it is pressed, as {"Alt+R", "Esc"} shows.
  const Case cases[] = {
      {{"Left"}, 5},           {{"Left", "Right"}, 1},
      {{"Alt+P", "Right"}, 5}, {{"Alt+P", "Right", "Right"}, 1},
      {{"Alt+R", "Esc"}, 1},   {{"Esc"}, 1},
      {{"Alt+B"}, 2},          {{"Alt+R"}, 3},
      {{"Alt+P"}, 4},          {{"Alt+P", "Alt+D"}, 1},
  };
  for (const auto& c : cases) {
    TestMachine m;
    for (auto k : c.keys) m.keys.Press(k);
    auto outcome = m.Start();
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(m.state.menu_number, c.menu) << c.keys[0];
  }
}

TEST(MainLoop, HotKeySetsTheMenuAndRunsItsItem) {
  // F6 while menu 4 is open: the sort's empty-name check runs, and menu 2 opens next.
  TestMachine m;
  m.keys.Press({"Alt+P", "F6"});
  auto outcome = m.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(51, 4, 21), " Keine Datei geladen ");
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
  m.keys.Press("Esc");
  // No main loop pass is made here, so the menu number checked next was already set by F6 during
  // Start.
  outcome = m.Run([&] { m.console.NextKeyByte(); });  // nothing: just prove the Esc is what it waited for
  EXPECT_EQ(m.state.menu_number, 2);
}

TEST(MainLoop, SortWithoutAFileWaitsForEscThenGoesOn) {
  TestMachine m;
  // The box must swallow Return and x. Had Return closed it, Esc would have gone to the menu bar
  // and opened menu 1, and Right would end on 2 instead of 3.
  m.keys.Press({"F6", "Return", "x", "Esc", "Right"});
  auto outcome = m.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.state.menu_number, 3);
  EXPECT_EQ(m.Text(38, 2, 9), " Drucken ");
}

TEST(MainLoop, OpenCheckBeforeAnyFileIsOpen) {
  // F10 (edit), F9 (append), Shift+F4 (fastcopy), F7 (export), F8 (list print): no file yet.
  for (auto key : {"F10", "F9", "Shift+F4", "F7", "F8"}) {
    TestMachine m;
    m.keys.Press(key);
    auto outcome = m.Start();
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(m.Text(51, 4, 21), " Keine Datei geladen ") << key;
    EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000}) << key;
  }
}

TEST(MainLoop, OpenCheckOfAFileThatIsGone) {
  TestMachine m;
  m.state.file_name = "WEG.QMD";
  m.keys.Press({"F10"});
  m.Run([&] {
    // The path is bound by hand to a file never written to the drive, so the failure shows only
    // when F10 wants the file.
    m.state.address_file.Bind("C:\\WEG.QMD");
    m.state.menu_number = 1;
    for (;;) MainLoopPass(m.platform, m.state);
  });
  EXPECT_EQ(m.Text(51, 4, 21), "   Dateifehler !!    ");
  // The sort gets as far as its pick list although the file is gone: a loaded name is enough for
  // that.
  m.keys.Press({"Esc", "F6"});
  m.Run([&] {
    for (;;) MainLoopPass(m.platform, m.state);
  });
  EXPECT_EQ(m.Text(31, 9, 21), "   Datei sortieren   ");
  EXPECT_EQ(m.Text(51, 4, 21), "   Dateifehler !!    ");
}

TEST(MainLoop, F1ShowsTheHelpPageOfTheHighlightedItem) {
  const std::pair<std::vector<std::string_view>, std::string> cases[] = {
      {{"Alt+R", "Down", "F1"}, "Etikettendruck:"},
      {{"Alt+R", "Down", "Down", "F1"}, "Etikettendruck:"},
      {{"Down", "Down", "F1"}, "Dateimanager:"},
      {{"Left", "Down", "F1"}, "Hilfesystem:"},
      {{"Left", "Down", "Return"}, "         Hilfe im Hauptmenue"},
  };
  for (const auto& [keys, heading] : cases) {
    TestMachine m;
    for (auto k : keys) m.keys.Press(k);
    auto outcome = m.Start();  // ends while the help window waits for a key
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    // The heading's byte count serves as its column count, which holds only while the headings are
    // plain ASCII.
    EXPECT_EQ(m.Text(18, 5, static_cast<int>(heading.size())), heading) << keys.back();
  }
}

TEST(MainLoop, AfterTheHelpWindowTheSameMenuOpensAgain) {
  TestMachine m;
  // Up on item 1 wraps to the last item of menu 3, so the help is asked for from item 3.
  m.keys.Press({"Alt+R", "Up", "F1"});
  m.keys.Press("Esc");
  auto outcome = m.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(38, 2, 9), " Drucken ");  // menu 3 open again, no window left
  EXPECT_EQ(m.Text(16, 4, 2).find("╔"), std::string::npos);
}

// The digits run on from menu 1 into menu 2: item 5 of the first is '4', item 1 of the second '5'.
// Items 2 and 3 of menu 3 share page 'B'.
TEST(MainLoop, HelpCodes) {
  // The code letters as the help system knows them; 0 where an item has no help page.
  const std::tuple<int, int, char> cases[] = {
      {1, 1, '0'}, {1, 5, '4'}, {2, 1, '5'}, {2, 5, '9'}, {3, 1, 'A'}, {3, 2, 'B'}, {3, 3, 'B'}, {3, 4, 0},
      {4, 1, 'C'}, {4, 2, 'D'}, {4, 3, 0},   {5, 1, 'E'}, {5, 2, 'F'}, {5, 3, 0},   {1, 0, 0},
  };
  for (auto [menu, item, code] : cases)
    EXPECT_EQ(static_cast<char>(HelpCodeFor(menu, item)), code) << menu << "," << item;
}

}  // namespace

}  // namespace brevanto
