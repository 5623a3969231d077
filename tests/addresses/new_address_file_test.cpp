// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/new_address_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "addresses/address_test_files.h"
#include "support/console_fixture.h"

namespace brevanto {

namespace {

using NameDialogTest = ConsoleTest;

std::string Repeat(std::string_view glyph, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += glyph;
  return s;
}

TEST_F(NameDialogTest, TheGreenBoxWithItsShadow) {
  console.SetBackground(kBlue);
  console.ClearScreen();
  NameDialog(console);
  EXPECT_EQ(RowText(console, 6, 32, 69), " ╔" + Repeat("═", 34) + "╗ ");
  EXPECT_EQ(RowText(console, 7, 32, 69), " ║ Bitte neuen Namen/Pfad eingeben: ║ ");
  EXPECT_EQ(RowText(console, 8, 32, 69), " ║" + std::string(34, ' ') + "║ ");
  EXPECT_EQ(RowText(console, 9, 32, 33), " ╚");
  EXPECT_EQ(RowText(console, 9, 68, 69), "╝ ");
  for (int row = 6; row <= 9; ++row) {
    EXPECT_EQ(ForegroundAt(console, 33, row), kBlack) << row;
    EXPECT_EQ(BackgroundAt(console, 32, row), kGreen) << row;
    EXPECT_EQ(BackgroundAt(console, 69, row), kGreen) << row;
  }
  for (int row = 7; row <= 9; ++row) EXPECT_EQ(RowText(console, row, 70, 71), "▒▒") << row;
  EXPECT_EQ(RowText(console, 6, 70, 71), "  ");
  EXPECT_EQ(RowText(console, 10, 34, 72), " " + Repeat("▒", 37) + " ");
  EXPECT_EQ(ForegroundAt(console, 35, 10), kDarkGrey);
  EXPECT_EQ(BackgroundAt(console, 35, 10), kBlack);
  EXPECT_EQ(console.CursorColumn(), 78);
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_TRUE(CursorHidden(console));
}

struct NewFile : AddressMachine {
  std::optional<std::string> result;
  RunOutcome Ask(std::initializer_list<std::string_view> keys) {
    for (auto k : keys) m.keys.Press(k);
    return RunOnMainScreen([&] { result = AskNewAddressFile(m.platform); });
  }
};

TEST(NewAddressFile, ANameTypedAsOneWordGivesThatFileEmpty) {
  NewFile n;
  auto out = n.Ask({"kunden", "Return"});
  EXPECT_FALSE(out.waiting_for_key) << out;
  EXPECT_EQ(n.result, "kunden      .QMD");
  EXPECT_EQ(n.m.drive.List(), std::vector<std::string>{"KUNDEN.QMD"});
  EXPECT_EQ(n.m.drive.ReadFile("KUNDEN.QMD"), "");
}

TEST(NewAddressFile, TheInputShowsWhiteOnGreen) {
  NewFile n;
  n.Ask({"ab"});
  EXPECT_EQ(n.m.Text(35, 8, 3), "ab ");
  EXPECT_EQ(ForegroundAt(n.m.console, 35, 8), kWhite);
  EXPECT_EQ(BackgroundAt(n.m.console, 35, 8), kGreen);
  EXPECT_EQ(n.m.console.CursorColumn(), 37);
  EXPECT_EQ(n.m.console.CursorRow(), 8);
}

TEST(NewAddressFile, KeysThatEndTheInput) {
  const std::pair<std::string_view, bool> cases[] = {
      {"Return", true}, {"Up", true},  {"Down", true},  {"PgUp", true},      {"PgDn", true},
      {"F1", true},     {"F10", true}, {"Alt+X", true}, {"Ctrl+PgUp", true}, {"Esc", false},
  };
  for (auto [key, creates] : cases) {
    NewFile n;
    auto out = n.Ask({"neu", key});
    EXPECT_FALSE(out.waiting_for_key) << key << out;
    EXPECT_EQ(n.result, creates ? std::optional<std::string>("neu         .QMD") : std::nullopt) << key;
    EXPECT_EQ(n.m.drive.Exists("NEU.QMD"), creates) << key;
    EXPECT_TRUE(n.m.sound.Frequencies().empty()) << key;
  }
}

TEST(NewAddressFile, KeysThatDoNotEndIt) {
  // Backspace, Del, Ins and the cursor keys edit the name on.
  NewFile n;
  n.Ask({"abcd", "Backspace", "Home", "Del", "Right", "Ins", "X", "Ins", "End", "Left", "Return"});
  // "abc" after Backspace; Del on a removes it: "bc"; Right to c, insert X before it.
  EXPECT_EQ(n.result, "bXc" + std::string(9, ' ') + ".QMD");
}

TEST(NewAddressFile, TheNameGrowsBehindItsTwelveColumnsInOverwriteMode) {
  const std::pair<std::string, std::string> cases[] = {
      {"abcdefghijkl", "abcdefghijkl"},
      {"abcdefghijklm", "abcdefghijklm"},                                 // column 47: 13 characters
      {std::string(30, 'a') + "bcdefghijZ", std::string(30, 'a') + "Z"},  // 31 at most, the last overwritten
  };
  for (const auto& [typed, name] : cases) {
    NewFile k;
    // The name as the input holds it; the file system decides whether it takes
    // it (Esc for the alert when it does not).
    k.m.keys.Type(typed).Press({"Return", "Esc"});
    k.Ask({});
    if (k.result) {
      EXPECT_EQ(k.result, name + ".QMD") << typed;
    }
    EXPECT_EQ(k.m.Text(35, 8, static_cast<int>(name.size()) + 1), name + " ") << typed;
  }
  // In insert mode the name keeps its twelve characters.
  NewFile n;
  n.Ask({"Ins", "abcdefghijklmnop", "Return"});
  EXPECT_EQ(n.result, "abcdefghijkl.QMD");
}

TEST(NewAddressFile, AnExistingNameIsRefusedAndLeftAlone) {
  for (const char* existing : {"KUNDEN.QMD", "kunden.qmd"}) {
    NewFile n;
    n.m.drive.WriteFile(existing, FileOf({"Albers"}));
    auto out = n.Ask({"Kunden", "Return"});
    ASSERT_TRUE(out.waiting_for_key) << out;
    EXPECT_NE(n.m.Screen().find(" Datei existiert !!! "), std::string::npos);
    EXPECT_EQ(n.m.sound.Frequencies(), std::vector<int>{2000});
    NewFile k;
    k.m.drive.WriteFile(existing, FileOf({"Albers"}));
    out = k.Ask({"Kunden", "Return", "Esc"});
    EXPECT_FALSE(out.waiting_for_key) << out;
    EXPECT_EQ(k.result, std::nullopt);
    EXPECT_EQ(k.m.drive.ReadFile(existing), FileOf({"Albers"}));
    EXPECT_EQ(k.m.drive.List(), std::vector<std::string>{existing});
  }
}

TEST(NewAddressFile, AFileThatCannotBeCreatedIsAnInputError) {
  NewFile n;
  auto out = n.Ask({"FEHLT\\NEU", "Return"});
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_NE(n.m.Screen().find("  Eingabefehler !!!  "), std::string::npos);
  EXPECT_EQ(n.m.sound.Frequencies(), std::vector<int>{2000});
  NewFile k;
  out = k.Ask({"FEHLT\\NEU", "Return", "Esc"});
  EXPECT_FALSE(out.waiting_for_key) << out;
  EXPECT_EQ(k.result, std::nullopt);
  EXPECT_TRUE(k.m.drive.List().empty());
}

// "*" and "?" in a typed name are no patterns: such a name names no file and
// none can be made of it, whatever the directory holds.
TEST(NewAddressFile, ANameWithAWildcardIsAnInputError) {
  for (const char* typed : {"*", "ab*", "a*b", "?", "abcdefg?", "a?c", "*.*", "DATEN\\*"}) {
    for (bool crowded : {false, true}) {
      SCOPED_TRACE(std::string(typed) + (crowded ? " among files" : " in an empty directory"));
      auto prepare = [&](NewFile& n) {
        n.m.drive.MakeDir("DATEN");
        if (!crowded) return;
        n.m.drive.WriteFile("ABCDEFGH.QMD", FileOf({"Albers"}));
        n.m.drive.WriteFile("AB.QMD", FileOf({"Berger"}));
        n.m.drive.WriteFile("DATEN/ABC.QMD", FileOf({"Conrad"}));
      };
      NewFile n;
      prepare(n);
      auto out = n.Ask({typed, "Return"});
      ASSERT_TRUE(out.waiting_for_key) << out;
      EXPECT_NE(n.m.Screen().find("  Eingabefehler !!!  "), std::string::npos);
      EXPECT_EQ(n.m.Screen().find("Datei existiert"), std::string::npos);
      EXPECT_EQ(n.m.sound.Frequencies(), std::vector<int>{2000});

      NewFile k;
      prepare(k);
      const auto before = k.m.drive.List();
      out = k.Ask({typed, "Return", "Esc"});
      EXPECT_FALSE(out.waiting_for_key) << out;
      EXPECT_EQ(k.result, std::nullopt);
      EXPECT_EQ(k.m.drive.List(), before);
      if (crowded) {
        EXPECT_EQ(k.m.drive.ReadFile("ABCDEFGH.QMD"), FileOf({"Albers"}));
        EXPECT_EQ(k.m.drive.List("DATEN"), std::vector<std::string>{"ABC.QMD"});
      }
    }
  }
}

// The same from the menu, where the directory holds a file the name would match.
TEST(NewAddressFileCommand, ShiftF3WithAWildcardNameOpensNothing) {
  TestMachine m;
  m.drive.WriteFile("ABCDEFGH.QMD", "");
  m.keys.Press({"Shift+F3", "ab*", "Return"});
  auto out = m.Start();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_NE(m.Screen().find("  Eingabefehler !!!  "), std::string::npos) << m.Screen();
  TestMachine k;
  k.drive.WriteFile("ABCDEFGH.QMD", "");
  k.keys.Press({"Shift+F3", "ab*", "Return", "Esc"});
  out = k.Start();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(k.state.file_name, "");
  EXPECT_EQ(k.drive.List(), (std::vector<std::string>{"ABCDEFGH.QMD", "BREVANTO.CFG"}));
}

// The whole command from the menu: Shift+F3 creates the file, which becomes the
// current address file; the editor opens it with the form for the first address.
TEST(NewAddressFileCommand, ShiftF3CreatesAndOpensTheFile) {
  TestMachine m;
  m.keys.Press({"Shift+F3", "kunden", "Return"});
  auto out = m.Start();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(m.state.file_name, "kunden      .QMD");
  EXPECT_EQ(m.state.full_path, "C:\\kunden      .QMD");
  EXPECT_EQ(m.drive.ReadFile("KUNDEN.QMD"), "");
  EXPECT_EQ(m.Text(55, 23, 24), "  Datensatz hinzufügen  ");
}

TEST(NewAddressFileCommand, FromTheMenuAndInASubdirectory) {
  TestMachine m;
  m.drive.MakeDir("DATEN");
  ASSERT_EQ(m.files.ChangeDirectory("C:\\DATEN"), 0);
  m.keys.Press({"Down", "Return", "neu", "Return"});
  auto out = m.Start();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(m.state.full_path, "C:\\DATEN\\neu         .QMD");
  EXPECT_TRUE(m.drive.Exists("DATEN/NEU.QMD"));
}

TEST(NewAddressFileCommand, ATypedPathNamesItsOwnPlace) {
  TestMachine m;
  m.drive.MakeDir("DATEN");
  m.keys.Press({"Shift+F3", "C:\\DATEN\\NEU", "Return"});
  TypeAddress(m.keys, {"Albers"});
  m.keys.Press("Esc");
  auto out = m.Start();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(m.state.file_name, "C:\\DATEN\\NEU.QMD");
  AddressRecord typed = MakeBlankRecord();
  SetField(typed, kTitel, "Albers");
  EXPECT_EQ(m.drive.ReadFile("DATEN/NEU.QMD"), BytesOf(typed));
}

TEST(NewAddressFileCommand, EscKeepsTheCurrentFile) {
  TestMachine m;
  m.keys.Press({"Shift+F3", "kunden", "Return", "Esc", "Shift+F3", "neu", "Esc"});
  auto out = m.Start();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(m.state.file_name, "kunden      .QMD");
  // Beside the password file the test machine logged in with.
  EXPECT_EQ(m.drive.List(), (std::vector<std::string>{"BREVANTO.CFG", "KUNDEN.QMD"}));
}

// A user's first session: a new file, two addresses typed in, paged through
// and changed, the editor left and opened again with F10, the program ended.
TEST(NewAddressFileCommand, CreateTypePageChangeAndEnd) {
  TestMachine m;
  m.keys.Press({"Shift+F3", "kunden", "Return"});
  TypeAddress(m.keys, {"Herr", "Albers", "Hans", "Am Markt 3", "5000", "Köln"});
  m.keys.Press("Alt+E");
  TypeAddress(m.keys, {"Frau", "Zander", "Ute"});
  // On the second address: PgDn stays, PgUp goes to the first, whose first name is changed.
  m.keys.Press({"PgDn", "PgUp", "Down", "Down", "Home", "Del", "Del", "Del", "Del", "Jan", "Esc"});
  // Opened again: the first address is shown, PgDn to the second, its title changed.
  m.keys.Press({"F10", "PgDn", "Dr.", "Esc", "Alt+X"});
  auto out = m.Start();
  ASSERT_TRUE(out.exited) << out;

  AddressRecord first = MakeBlankRecord();
  SetField(first, kTitel, "Herr");
  SetField(first, kName, "Albers");
  SetField(first, kVorname, "Jan");
  SetField(first, kStrasse, "Am Markt 3");
  SetField(first, kPlz, "5000");
  SetField(first, kOrt, cp437("Köln"));
  AddressRecord second = MakeBlankRecord();
  SetField(second, kTitel, "Dr.u");
  SetField(second, kName, "Zander");
  SetField(second, kVorname, "Ute");
  EXPECT_EQ(m.drive.ReadFile("KUNDEN.QMD"), BytesOf(first) + BytesOf(second));
}

TEST(EditCommands, F10AndF9OnTheOpenFile) {
  // F9 adds an address and goes on into the editor on it; F10 opens the editor.
  TestMachine m;
  m.keys.Press({"Shift+F3", "liste", "Return"});
  TypeAddress(m.keys, {"Eins"});
  m.keys.Press({"Esc", "F9"});
  TypeAddress(m.keys, {"Zwei"});
  auto out = m.Start();
  ASSERT_TRUE(out.waiting_for_key) << out;
  // The editor begins on the first address.
  EXPECT_EQ(m.Text(54, 23, 24), " Datensatz :   1 von   2");
  EXPECT_EQ(m.Text(18, 7, 4), "Eins");

  TestMachine k;
  k.keys.Press({"Shift+F3", "liste", "Return"});
  TypeAddress(k.keys, {"Eins"});
  k.keys.Press({"Esc", "F9", "Esc", "F10"});
  out = k.Start();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(k.Text(54, 23, 24), " Datensatz :   1 von   1") << "F9 abandoned: back in the menu; F10 edits";
  AddressRecord eins = MakeBlankRecord();
  SetField(eins, kTitel, "Eins");
  EXPECT_EQ(k.drive.ReadFile("LISTE.QMD"), BytesOf(eins));
}

}  // namespace

}  // namespace brevanto
