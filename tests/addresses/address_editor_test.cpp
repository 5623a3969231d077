// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/address_editor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "addresses/address_delete.h"
#include "addresses/address_test_files.h"
#include "platform/dos_error.h"
#include "platform/io_error.h"

namespace brevanto {

namespace {

const std::initializer_list<std::string_view> kThree = {"Albers", "Berg", "Christ"};

// One call of the editor on a prepared file, driven by keys.
struct Editing : AddressMachine {
  RunOutcome Edit(std::initializer_list<std::string_view> keys = {}) {
    for (auto k : keys) m.keys.Press(k);
    return RunOnMainScreen([&] { EditAddressFile(m.platform, m.state); });
  }
  RunOutcome Edit(const std::vector<std::string_view>& keys) {
    for (auto k : keys) m.keys.Press(k);
    return RunOnMainScreen([&] { EditAddressFile(m.platform, m.state); });
  }
  std::string Counter() const { return m.Text(54, 23, 24); }
  std::string ShownName() const { return m.Text(18, 8, 30); }
  int LowTones() const {
    int n = 0;
    for (int f : m.sound.Frequencies()) n += f == 1000;
    return n;
  }
};

std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

std::string Joined(const std::vector<std::string_view>& keys) {
  std::string s;
  for (auto k : keys) s += std::string(k) + " ";
  return s;
}

std::string CounterText(int current, int count) {
  char text[32];
  std::snprintf(text, sizeof text, " Datensatz :%4d von%4d", current, count);
  return text;
}

TEST(Editor, TheScreenOfAPass) {
  Editing e;
  e.Prepare({"Albers"});
  auto out = e.Edit();
  ASSERT_TRUE(out.waiting_for_key) << out;
  auto& m = e.m;
  EXPECT_EQ(e.Counter(), " Datensatz :   1 von   1");
  EXPECT_EQ(ForegroundAt(m.console, 54, 23), kYellow);
  EXPECT_EQ(BackgroundAt(m.console, 77, 23), kGreen);
  EXPECT_EQ(m.Text(4, 23, 38), "ALT + Buchstabe = Menuepunkt          ");
  EXPECT_EQ(ForegroundAt(m.console, 4, 23), kLightRed);
  EXPECT_EQ(ForegroundAt(m.console, 20, 23), kYellow);
  EXPECT_EQ(m.Text(39, 23, 15), std::string(15, ' '));
  EXPECT_EQ(m.Text(3, 2, 74), " Suchen      Drucken       Löschen      Notizblock     Einfügen     Quit  ");
  for (int column : {4, 16, 30, 43, 58, 71}) {
    EXPECT_EQ(ForegroundAt(m.console, column, 2), kLightRed) << column;
    EXPECT_EQ(ForegroundAt(m.console, column + 1, 2), kYellow) << column;
    EXPECT_EQ(BackgroundAt(m.console, column, 2), kBlue) << column;
  }
  EXPECT_EQ(m.Text(43, 22, 5), "─────");
  EXPECT_EQ(ForegroundAt(m.console, 43, 22), kYellow);
  EXPECT_EQ(e.ShownName(), Padded("Albers", 30));
  // Field 1 is being edited: white on black, the cursor on its first column.
  EXPECT_EQ(ForegroundAt(m.console, 18, 7), kWhite);
  EXPECT_EQ(BackgroundAt(m.console, 18, 7), kBlack);
  EXPECT_EQ(BackgroundAt(m.console, 18, 8), kLightGrey);
  EXPECT_EQ(m.console.CursorColumn(), 18);
  EXPECT_EQ(m.console.CursorRow(), 7);
  EXPECT_EQ(m.state.record_position, 1u);
  // The main screen's header shows the file name.
  EXPECT_EQ(m.Text(28, 5, 16), ">        A.QMD <");
}

TEST(Editor, CounterOfALargeFile) {
  Editing e;
  e.Prepare(NumberedFile(1234));
  e.Edit({"Ctrl+PgDn", "PgUp"});
  EXPECT_EQ(e.Counter(), CounterText(1233, 1234));
  EXPECT_EQ(e.ShownName(), Padded("N1232", 30));
}

TEST(Editor, InsertIndicatorFollowsIns) {
  for (int presses : {1, 2}) {
    Editing e;
    e.Prepare({"Albers"});
    for (int i = 0; i < presses; ++i) e.m.keys.Press("Ins");
    e.Edit();
    if (presses == 1) {
      EXPECT_EQ(e.m.Text(43, 22, 5), " INS ");
      EXPECT_EQ(ForegroundAt(e.m.console, 43, 22), kBlue);
      EXPECT_EQ(BackgroundAt(e.m.console, 43, 22), kRed);
    } else {
      EXPECT_EQ(e.m.Text(43, 22, 5), "─────");
    }
  }
}

TEST(Editor, InsertModeSurvivesMovesAndTheAppend) {
  Editing e;
  e.Prepare({"Albers", "Berg"});
  // Inserting "Dr" before "Albers" in field 2, then a page forward and back.
  auto out = e.Edit({"Ins", "Down", "D", "r", "PgDn", "Alt+E", "Esc", "PgUp"});
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(e.m.Text(43, 22, 5), " INS ");
  EXPECT_EQ(e.ShownName(), Padded("DrAlbers", 30));
  EXPECT_EQ(NamesIn(e.Bytes()), (std::vector<std::string>{"DrAlbers", "Berg"}));
}

TEST(Editor, Paging) {
  struct Case {
    std::vector<std::string_view> keys;
    int shown;
    const char* name;
    int low_tones;
  };
  const Case cases[] = {
      {{"PgDn"}, 2, "Berg", 0},
      {{"PgDn", "PgDn", "PgDn"}, 3, "Christ", 1},
      {{"PgUp"}, 1, "Albers", 1},
      {{"PgDn", "PgUp"}, 1, "Albers", 0},
      {{"Ctrl+PgDn"}, 3, "Christ", 1},
      {{"Ctrl+PgDn", "Ctrl+PgDn"}, 3, "Christ", 2},
      {{"PgDn", "Ctrl+PgUp"}, 1, "Albers", 1},
      {{"Ctrl+PgUp"}, 1, "Albers", 1},
      {{"Up", "Return"}, 2, "Berg", 0},                  // Return in field 14 goes on
      {{"Ctrl+PgDn", "Up", "Return"}, 3, "Christ", 2},   // but not behind the last
      {{"Return", "Return", "Return"}, 1, "Albers", 0},  // fields 1 to 13 only move on
      {{"Up", "Up", "Down", "Down"}, 1, "Albers", 0},
  };
  for (const Case& c : cases) {
    Editing e;
    e.Prepare(kThree);
    auto out = e.Edit(c.keys);
    ASSERT_TRUE(out.waiting_for_key) << Joined(c.keys) << out;
    EXPECT_EQ(e.Counter(), CounterText(c.shown, 3)) << Joined(c.keys);
    EXPECT_EQ(e.ShownName(), Padded(c.name, 30)) << Joined(c.keys);
    EXPECT_EQ(e.LowTones(), c.low_tones) << Joined(c.keys);
    EXPECT_EQ(e.Names(), (std::vector<std::string>{"Albers", "Berg", "Christ"}));
  }
}

TEST(Editor, PageMovesStartInTheFirstFieldAndKeepTheColumn) {
  const std::pair<std::vector<std::string_view>, int> cases[] = {
      {{"Up"}, 20},        {{"Up", "Down"}, 7},        {{"Down"}, 8},       {{"Up", "Up"}, 19},
      {{"Up", "PgDn"}, 7}, {{"Down", "Ctrl+PgUp"}, 7}, {{"Up", "PgUp"}, 7}, {{"Down", "Ctrl+PgDn"}, 7},
  };
  for (const auto& [keys, row] : cases) {
    Editing e;
    e.Prepare({"Albers", "Berg"});
    e.Edit(keys);
    EXPECT_EQ(e.m.console.CursorRow(), row) << Joined(keys);
  }
  // The cursor column stays when the field changes; a shorter field takes its last column.
  Editing e;
  e.Prepare({"Albers", "Berg"});
  e.Edit({"Up", "Up", "End", "Down", "Down"});  // column 57 of BEMERK1, then TITEL ends on 32
  EXPECT_EQ(e.m.console.CursorColumn(), 32);
}

// A change typed into the current address, then keys: which record of the
// file holds it afterwards (-1: none).
TEST(Editor, AChangeReachesTheFileAfterExactlyTheKeysThatWriteBack) {
  struct Case {
    std::vector<std::string_view> keys;
    int written_to;
    int field = kTitel;
  };
  const Case cases[] = {
      {{"X", "PgUp"}, 0},
      {{"X", "Ctrl+PgUp"}, 0},
      {{"X", "Esc"}, 0},
      {{"X", "Alt+S"}, 0},
      {{"X", "Alt+W"}, 0},
      {{"X", "PgDn"}, 0},
      {{"X", "Ctrl+PgDn"}, 0},
      {{"X", "Alt+X", "j"}, 0},
      {{"X", "Alt+Q", "j"}, 0},
      {{"Up", "X", "Return"}, 0, kBemerk2},  // field 14 of the first of three: on to the next
      {{"PgDn", "X", "Esc"}, 1},
      {{"Ctrl+PgDn", "X", "PgUp"}, 2},
      {{"X"}, -1},
      {{"X", "Up", "Down", "Return"}, -1},  // Return in field 1 only moves on
      {{"X", "Alt+X", "n"}, -1},
      {{"X", "Alt+L", "n"}, -1},
      {{"X", "Alt+E", "Esc"}, -1},        // append abandoned: the change is still on screen
      {{"X", "Alt+E", "Esc", "Esc"}, 0},  // ... and the next Esc writes it
      {{"Ctrl+PgDn", "X", "PgDn"}, -1},   // on the last address these write nothing
      {{"Ctrl+PgDn", "X", "Ctrl+PgDn"}, -1},
      {{"Ctrl+PgDn", "Up", "X", "Return"}, -1},
      {{"X", "F10", "Alt+M", "Alt+P"}, -1},
  };
  for (const Case& c : cases) {
    Editing e;
    e.Prepare(kThree);
    e.Edit(c.keys);
    std::string expected = FileOf(kThree);
    if (c.written_to >= 0) {
      AddressRecord changed = Named(std::data(kThree)[c.written_to]);
      SetField(changed, c.field, "X");
      expected.replace(static_cast<std::size_t>(c.written_to) * kAddressRecordSize, kAddressRecordSize,
                       BytesOf(changed));
    }
    EXPECT_EQ(e.Bytes(), expected) << Joined(c.keys);
  }
}

// Help, notepad and print come back to the editor on the same address, its
// change still on the screen and not yet written.
TEST(Editor, HelpNotepadAndPrintReturnToTheSameAddress) {
  for (std::string_view key : {"F1", "Alt+N", "Alt+D"}) {
    Editing e;
    e.Prepare(kThree);
    auto out = e.Edit({"PgDn", "X", std::string_view(key), "Esc"});
    ASSERT_TRUE(out.waiting_for_key) << key << out;
    EXPECT_EQ(e.Counter(), " Datensatz :   2 von   3") << key;
    EXPECT_EQ(e.m.Text(18, 7, 2), "X ") << key;
    EXPECT_EQ(e.ShownName(), Padded("Berg", 30)) << key;
    EXPECT_EQ(e.m.console.CursorColumn(), 19) << key;
    EXPECT_EQ(e.m.console.CursorRow(), 7) << key;
    EXPECT_EQ(e.Bytes(), FileOf(kThree)) << key;
  }
}

TEST(Editor, EscClosesTheFileAndReturns) {
  Editing e;
  e.Prepare(kThree);
  auto out = e.Edit({"PgDn", "Esc"});
  EXPECT_FALSE(out.waiting_for_key) << out;
  EXPECT_FALSE(e.m.state.address_file.IsOpen());
  EXPECT_EQ(e.m.state.record_position, 2u);
}

TEST(Editor, AnAddressAddedWithAltEDropsTheChangeToThePreviousOne) {
  Editing e;
  e.Prepare({"Albers", "Berg"});
  e.m.keys.Press({"X", "Alt+E"});
  TypeAddress(e.m.keys, {"Neu"});
  auto out = e.Edit();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(e.Counter(), " Datensatz :   3 von   3");
  EXPECT_EQ(e.m.Text(18, 7, 15), Padded("Neu", 15));
  AddressRecord added = MakeBlankRecord();
  SetField(added, kTitel, "Neu");
  EXPECT_EQ(e.Bytes(), FileOf({"Albers", "Berg"}) + BytesOf(added));
  // The new address is the current one, in the first field again.
  EXPECT_EQ(e.m.console.CursorRow(), 7);
}

TEST(Editor, AltEOnAFullFileIsRefused) {
  Editing e;
  const std::string bytes = NumberedFile(kMaxAddresses);
  e.Prepare(bytes);
  auto out = e.Edit({"PgDn", "Alt+E"});
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_NE(e.m.Screen().find(" über 2000 Adressen !"), std::string::npos);
  Editing f;
  f.Prepare(bytes);
  f.Edit({"PgDn", "Alt+E", "Esc"});
  EXPECT_EQ(f.Counter(), CounterText(2, 2000));
  EXPECT_EQ(f.ShownName(), Padded("N1", 30));
  EXPECT_EQ(f.Bytes(), bytes);
}

TEST(Editor, AnEmptyFileBeginsWithTheFormForANewAddress) {
  Editing e;
  e.Prepare("");
  auto out = e.Edit();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(e.m.Text(55, 23, 24), "  Datensatz hinzufügen  ");

  Editing esc;
  esc.Prepare("");
  out = esc.Edit({"Esc"});
  EXPECT_FALSE(out.waiting_for_key) << "Esc in the form leaves the editor: " << out;
  EXPECT_EQ(esc.Bytes(), "");

  Editing typed;
  typed.Prepare("");
  TypeAddress(typed.m.keys, {"", "Albers"});
  out = typed.Edit();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(typed.Counter(), " Datensatz :   1 von   1");
  EXPECT_EQ(typed.Bytes(), FileOf({"Albers"}));
}

TEST(Editor, AFileThatCannotBeOpenedOrNoNameIsRefused) {
  for (bool no_name : {false, true}) {
    Editing e;
    e.Prepare({"Albers"});
    if (no_name) e.m.state.file_name.clear();
    else e.m.state.address_file.Bind("C:\\FEHLT.QMD");
    auto out = e.Edit();
    ASSERT_TRUE(out.waiting_for_key) << out;
    EXPECT_NE(e.m.Screen().find(" Keine Datei gewählt "), std::string::npos);
    EXPECT_EQ(e.m.sound.Frequencies(), std::vector<int>{2000});
    Editing f;
    f.Prepare({"Albers"});
    if (no_name) f.m.state.file_name.clear();
    else f.m.state.address_file.Bind("C:\\FEHLT.QMD");
    out = f.Edit({"Esc"});
    EXPECT_FALSE(out.waiting_for_key) << out;
  }
}

TEST(Editor, TheQuitQuestion) {
  struct Case {
    std::vector<std::string_view> keys;
    bool exits;
  };
  const Case cases[] = {
      {{"Alt+X", "j"}, true},
      {{"Alt+Q", "j"}, true},
      {{"Alt+X", "n"}, false},
      {{"Alt+X", "Esc"}, false},
      {{"Alt+X", "J", "N", "x", "Return", "F1", "n"}, false},  // ignored until n
      {{"Alt+X", "J", "N", "Alt+J", "j"}, true},
  };
  for (const Case& c : cases) {
    Editing e;
    e.Prepare({"Albers"});
    auto out = e.Edit(c.keys);
    EXPECT_EQ(out.exited, c.exits) << Joined(c.keys) << out;
    if (c.exits) {
      EXPECT_EQ(out.exit_code, 0);
      EXPECT_EQ(e.m.Text(1, 1, 43), "      BREVANTO  wurde ordnungsgemäß beendet");
      EXPECT_FALSE(e.m.state.address_file.IsOpen());
    } else {
      ASSERT_TRUE(out.waiting_for_key) << out;
      EXPECT_EQ(e.m.Screen().find("Programm beenden"), std::string::npos) << Joined(c.keys);
      EXPECT_EQ(e.Counter(), " Datensatz :   1 von   1");
    }
    EXPECT_EQ(e.m.sound.Frequencies(), std::vector<int>{2000}) << Joined(c.keys);
  }
  // An extended key whose scan code is the letter j (Alt+F3) is no answer.
  Editing x;
  x.Prepare({"Albers"});
  x.m.keys.Press("Alt+X").Bytes({0, 'j'});
  auto out = x.Edit();
  EXPECT_TRUE(out.waiting_for_key) << out;
  // Until it is answered, the question stands on the screen.
  Editing e;
  e.Prepare({"Albers"});
  e.Edit({"Alt+X", "J"});
  EXPECT_NE(e.m.Screen().find("  Programm beenden ? "), std::string::npos);
}

TEST(Editor, DeletingAnAddress) {
  struct Case {
    std::vector<std::string_view> keys;
    std::vector<std::string> left;
    const char* shown;
    int current;
  };
  const Case cases[] = {
      {{"Alt+L", "j"}, {"Berg", "Christ"}, "Berg", 1},
      {{"PgDn", "Alt+L", "j"}, {"Albers", "Christ"}, "Christ", 2},
      {{"Ctrl+PgDn", "Alt+L", "j"}, {"Albers", "Berg"}, "Berg", 2},
      {{"PgDn", "X", "Alt+L", "j"}, {"Albers", "Christ"}, "Christ", 2},  // its changes go with it
  };
  for (const Case& c : cases) {
    Editing e;
    e.Prepare(kThree);
    auto out = e.Edit(c.keys);
    ASSERT_TRUE(out.waiting_for_key) << out;
    EXPECT_EQ(e.Names(), c.left) << Joined(c.keys);
    EXPECT_EQ(e.Bytes().size(), 2u * kAddressRecordSize);
    EXPECT_EQ(e.ShownName(), Padded(c.shown, 30)) << Joined(c.keys);
    EXPECT_EQ(e.Counter(), CounterText(c.current, 2)) << Joined(c.keys);
    EXPECT_EQ(e.m.drive.List(), std::vector<std::string>{"A.QMD"}) << "no work file is left";
    EXPECT_EQ(e.m.Screen().find("Adresse löschen"), std::string::npos) << "the form is drawn again";
    EXPECT_EQ(e.m.Screen().find("Bitte warten"), std::string::npos);
  }
}

TEST(Editor, TheFieldStaysWhenAnAddressIsDeleted) {
  Editing e;
  e.Prepare(kThree);
  e.Edit({"Down", "Down", "Alt+L", "j"});
  EXPECT_EQ(e.m.console.CursorRow(), 9);
}

TEST(Editor, DeletingTheOnlyAddressEmptiesTheFileAndEndsTheEditor) {
  Editing e;
  e.Prepare({"Albers"});
  auto out = e.Edit({"Alt+L", "j"});
  EXPECT_FALSE(out.waiting_for_key) << out;
  EXPECT_FALSE(out.exited);
  EXPECT_EQ(e.Bytes(), "");
  EXPECT_TRUE(e.m.state.address_file.IsOpen());
  EXPECT_EQ(e.m.drive.List(), std::vector<std::string>{"A.QMD"});
}

TEST(Editor, OnlyALowerCaseJDeletes) {
  for (std::string_view answer : {"J", "n", "Esc", "Return", "Alt+J", "Down", "F8"}) {
    Editing e;
    e.Prepare({"Albers", "Berg"});
    auto out = e.Edit({"Alt+L", answer});
    ASSERT_TRUE(out.waiting_for_key) << answer << out;
    EXPECT_EQ(e.Bytes(), FileOf({"Albers", "Berg"})) << answer;
    EXPECT_EQ(e.Counter(), " Datensatz :   1 von   2") << answer;
    // An extended key is read whole: its scan code never lands in the field as a character.
    EXPECT_EQ(e.m.Text(18, 7, 15), std::string(15, ' ')) << answer;
    EXPECT_EQ(e.m.sound.Frequencies(), std::vector<int>{2000}) << answer;
  }
}

TEST(Editor, DeleteTakesTheAddressFileWhereverTheCurrentDirectoryIs) {
  Editing e;
  e.m.drive.MakeDir("DATEN");
  e.m.drive.WriteFile("DATEN/A.QMD", FileOf(kThree));
  e.m.state.file_name = "A.QMD";
  e.m.state.full_path = "C:\\DATEN\\A.QMD";
  e.m.state.address_file.Bind(e.m.state.full_path);
  e.Edit({"Alt+L", "j"});
  EXPECT_EQ(NamesIn(e.m.drive.ReadFile("DATEN/A.QMD")), (std::vector<std::string>{"Berg", "Christ"}));
  EXPECT_EQ(e.m.drive.List(), std::vector<std::string>{"DATEN"});
  EXPECT_EQ(e.m.drive.List("DATEN"), std::vector<std::string>{"A.QMD"});
}

TEST(DeletionWorkFile, TheAddressFileNameWithBak) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\DATEN\\PRIVAT.QMD", "C:\\DATEN\\PRIVAT.bak"},
      {"C:\\kunden      .QMD", "C:\\kunden      .bak"},
      {"A.QMD", "A.bak"},
      {"C:\\V1.0\\LISTE", "C:\\V1.0\\LISTE.bak"},
  };
  for (auto [path, work] : cases) EXPECT_EQ(DeletionWorkFileName(path), work) << path;
}

// A fault a delete meets on the way, and what the user is told of it.
struct DeleteFault {
  const char* what;
  std::function<void(FaultyFileSystem&)> fault;
  const char* told;
};

// The delete never loses data: whatever fails on the way, the file is exactly
// as before, the user is told, and the editor stays on the address with its
// unsaved change.
TEST(Editor, AFailedDeleteLeavesTheFileAsItWas) {
  using Fault = FaultyFileSystem::Fault;
  using Case = DeleteFault;
  // Deleting the first of three: the copy reads records 0 to 2 in one piece
  // (read 2 of the run) and writes records 1 and 2 in one piece (write 1).
  const Case cases[] = {
      {"400 bytes free", [](FaultyFileSystem& f) { f.SetFreeSpace(400); }, " Speicher zu klein ! "},
      {"the copy's write fails", [](FaultyFileSystem& f) { f.FailWrite(1); }, "Genereller Fehler"},
      {"disk full", [](FaultyFileSystem& f) { f.FailWrite(1, ENOSPC); }, " Speicher zu klein ! "},
      {"flush fails", [](FaultyFileSystem& f) { f.FailNth(Fault::kSync, 1); }, "Dos-Fehler"},
      {"the copy's read fails", [](FaultyFileSystem& f) { f.FailNth(Fault::kRead, 2); }, "Dos-Fehler"},
      // On a disk of 500000 free bytes the free space is looked at before every
      // address, and the addresses written before are handed over to the host
      // first: record 1 before record 2 (write 1).
      {"the hand-over before the free space is looked at fails",
       [](FaultyFileSystem& f) {
         f.SetFreeSpace(500'000);
         f.FailWrite(1);
       },
       "Genereller Fehler"},
      {"the hand-over before the free space is looked at fills the disk",
       [](FaultyFileSystem& f) {
         f.SetFreeSpace(500'000);
         f.FailWrite(1, ENOSPC);
       },
       " Speicher zu klein ! "},
      {"the copy ends short of what was written", [](FaultyFileSystem& f) { f.LoseLastByteOfWrite(1); },
       " Schreibfehler"},
  };
  for (const Case& c : cases) {
    for (bool answered : {false, true}) {
      Editing e;
      e.Prepare(kThree);
      c.fault(e.m.files);
      std::vector<std::string_view> keys = {"X", "Alt+L", "j"};
      if (answered) keys.push_back("Esc");
      auto out = e.Edit(keys);
      ASSERT_TRUE(out.waiting_for_key) << c.what << out;
      EXPECT_EQ(e.Bytes(), FileOf(kThree)) << c.what;
      EXPECT_EQ(e.m.drive.List(), std::vector<std::string>{"A.QMD"}) << c.what;
      if (!answered) {
        EXPECT_NE(e.m.Screen().find(c.told), std::string::npos) << c.what << out;
        continue;
      }
      EXPECT_EQ(e.Counter(), " Datensatz :   1 von   3") << c.what;
      EXPECT_EQ(e.m.Text(18, 7, 1), "X") << c.what;
      EXPECT_EQ(e.ShownName(), Padded("Albers", 30)) << c.what;
    }
  }
  // The editor goes on in place: once the fault is gone, Esc writes the change to the first address.
  Editing e;
  e.Prepare(kThree);
  e.m.files.FailWrite(1);
  e.Edit({"X", "Alt+L", "j", "Esc", "Esc"});
  AddressRecord changed = Named("Albers");
  SetField(changed, kTitel, "X");
  EXPECT_EQ(e.Bytes(), BytesOf(changed) + FileOf({"Berg", "Christ"}));
}

// A file another program wrote may end in an incomplete record: the delete
// takes one whole address out, and those bytes stay at the end as they were,
// also when the last or the only address goes.
TEST(Editor, ADeleteKeepsTheBytesOfAnIncompleteLastRecordAtTheEnd) {
  const std::string rest = std::string(100, 'x') + std::string(20, '\0');
  struct Case {
    std::vector<std::string_view> keys;
    std::initializer_list<std::string_view> before;
    std::initializer_list<std::string_view> after;
  } cases[] = {
      {{"Alt+L", "j"}, {"Albers", "Berg", "Christ"}, {"Berg", "Christ"}},
      {{"PgDn", "Alt+L", "j"}, {"Albers", "Berg", "Christ"}, {"Albers", "Christ"}},
      {{"Ctrl+PgDn", "Alt+L", "j"}, {"Albers", "Berg", "Christ"}, {"Albers", "Berg"}},
      {{"Alt+L", "j"}, {"Albers"}, {}},
  };
  for (const Case& c : cases) {
    Editing e;
    e.Prepare(FileOf(c.before) + rest);
    auto out = e.Edit(c.keys);
    EXPECT_EQ(e.Bytes(), FileOf(c.after) + rest) << Joined(c.keys) << out;
    EXPECT_EQ(e.m.drive.List(), std::vector<std::string>{"A.QMD"});
  }
}

// A failure at those bytes leaves the file as it was, with them.
TEST(Editor, ADeleteThatFailsAtTheBytesOfAnIncompleteLastRecordLeavesTheFileAsItWas) {
  using Fault = FaultyFileSystem::Fault;
  using Case = DeleteFault;
  // Deleting the first of three: the copy reads the whole file in one piece
  // (read 2 of the run) and the bytes behind the addresses on their own (read
  // 3); it writes records 1 and 2 in one piece (write 1) before those bytes
  // (write 2). On a disk of 500000 free bytes the free space is looked at
  // before every address and before those bytes, each time once what was
  // written before is handed over to the host (record 2 by write 2).
  const Case cases[] = {
      {"their read fails", [](FaultyFileSystem& f) { f.FailNth(Fault::kRead, 3); }, "Genereller Fehler"},
      {"their write fails", [](FaultyFileSystem& f) { f.FailWrite(2); }, "Genereller Fehler"},
      {"their write fills the disk", [](FaultyFileSystem& f) { f.FailWrite(2, ENOSPC); }, " Speicher zu klein ! "},
      {"the disk is full before them",
       [](FaultyFileSystem& f) {
         f.SetFreeSpace(500'000);
         f.before_write = [&f, second = f.writes() + 2](int n) {
           if (n == second) f.SetFreeSpace(400);
         };
       },
       " Speicher zu klein ! "},
      {"the copy ends short of them", [](FaultyFileSystem& f) { f.LoseLastByteOfWrite(2); }, " Schreibfehler"},
  };
  const std::string file = FileOf(kThree) + std::string(100, 'x');
  for (const Case& c : cases) {
    Editing e;
    e.Prepare(file);
    c.fault(e.m.files);
    auto out = e.Edit({"Alt+L", "j"});
    ASSERT_TRUE(out.waiting_for_key) << c.what << out;
    EXPECT_NE(e.m.Screen().find(c.told), std::string::npos) << c.what << out;
    EXPECT_EQ(e.Bytes(), file) << c.what;
    EXPECT_EQ(e.m.drive.List(), std::vector<std::string>{"A.QMD"}) << c.what;
  }
}

// A long file is copied in several pieces: a write that fails after others
// went through, or a disk that fills up there, still leaves the file as it was.
TEST(Editor, AFailedWriteInTheMiddleOfALongCopyLeavesTheFileAsItWas) {
  for (int error : {EIO, ENOSPC}) {
    Editing e;
    e.Prepare(NumberedFile(600));
    const std::string before = e.Bytes();
    e.m.files.FailWrite(2, error);
    auto out = e.Edit({"Alt+L", "j"});
    ASSERT_TRUE(out.waiting_for_key) << out;
    EXPECT_GE(e.m.files.writes(), 2) << "the copy took more than one write";
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_EQ(e.m.drive.List(), std::vector<std::string>{"A.QMD"});
    EXPECT_NE(e.m.Screen().find(error == ENOSPC ? " Speicher zu klein ! " : "Genereller Fehler"), std::string::npos)
        << out;
  }
}

TEST(SaveCurrentAddress, WritesTheRecordBeforeThePositionAndStaysBehindIt) {
  Editing e;
  e.Prepare({"Albers", "Berg"});
  AddressFile& file = e.m.state.address_file;
  e.m.keys.Press("Esc");  // for the alert of the second write
  auto out = e.m.Run([&] {
    ASSERT_EQ(file.Open(), dos::kOk);
    ASSERT_EQ(file.Seek(2), dos::kOk);  // at the end, behind the last address
    SaveCurrentAddress(e.m.console, file, Named("Bruno"), 2);
    EXPECT_EQ(file.Position(), 2);
    e.m.files.SetFreeSpace(400);
    SaveCurrentAddress(e.m.console, file, Named("Bernd"), 2);
    EXPECT_EQ(file.Position(), 2);  // nothing written, still behind the current address
    e.m.files.SetFreeSpace(std::nullopt);
    ASSERT_EQ(file.Seek(1), dos::kOk);
    SaveCurrentAddress(e.m.console, file, Named("Anna"), 1);
    EXPECT_EQ(file.Position(), 1);
  });
  EXPECT_FALSE(out.waiting_for_key) << out;
  EXPECT_EQ(e.Names(), (std::vector<std::string>{"Anna", "Bruno"}));
}

TEST(Editor, NoSpaceWhenWritingBackShowsTheAlertAndGoesOn) {
  Editing e;
  e.Prepare({"Albers", "Berg"});
  e.m.files.SetFreeSpace(400);
  auto out = e.Edit({"X", "PgDn"});
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_NE(e.m.Screen().find(" Speicher zu klein ! "), std::string::npos);

  Editing f;
  f.Prepare({"Albers", "Berg"});
  f.m.files.SetFreeSpace(400);
  out = f.Edit({"X", "PgDn", "Esc"});
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(f.Counter(), " Datensatz :   2 von   2");
  EXPECT_EQ(f.Bytes(), FileOf({"Albers", "Berg"}));
}

}  // namespace

namespace {

// Alt+S and Alt+W as the user meets them in the editor: the pick list (the
// marker on field 1, Down to NAME), the term, and the address shown afterwards.
struct EditorSearch : Editing {
  void SearchName(std::string_view term) { m.keys.Press({"Alt+S", "Down", "Return"}).Type(term).Press("Return"); }
};

const std::initializer_list<std::string_view> kMeiers = {"Schulz", "Meier", "Berg", "Meier", "Mayer"};

TEST(EditorSearching, AltSShowsTheBestMatchAndKeepsTheField) {
  EditorSearch e;
  e.Prepare(kMeiers);
  e.m.keys.Press({"Down", "Down"});  // field 3, VORNAME
  e.SearchName("Meier");
  auto out = e.Edit();
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(e.Counter(), CounterText(2, 5));
  EXPECT_EQ(e.ShownName(), Padded("Meier", 30));
  EXPECT_EQ(e.m.console.CursorRow(), 9) << "the field stays";
  EXPECT_EQ(e.m.state.record_position, 2u);
}

TEST(EditorSearching, AltWGoesOnToTheBestMatchBehindTheCurrentOne) {
  struct Case {
    int presses;  // of Alt+W after the Alt+S
    int shown;
    const char* name;
    bool no_match_box;
  };
  // From the Meier of 2 the other Meier (4) scores 5, the Mayer (5) 3; from 4
  // only the Mayer is left; behind 5 there is nothing.
  const Case cases[] = {{1, 4, "Meier", false}, {2, 5, "Mayer", false}, {3, 5, "Mayer", true}};
  for (const Case& c : cases) {
    EditorSearch e;
    e.Prepare(kMeiers);
    e.SearchName("Meier");
    for (int i = 0; i < c.presses; ++i) e.m.keys.Press("Alt+W");
    if (c.no_match_box) e.m.keys.Press("x");  // closes the box
    auto out = e.Edit();
    ASSERT_TRUE(out.waiting_for_key) << out;
    // The high tone of Alt+S, and one more for the "nicht gefunden" box.
    int high_tones = 0;
    for (int f : e.m.sound.Frequencies()) high_tones += f == 2000;
    EXPECT_EQ(high_tones, c.no_match_box ? 2 : 1) << c.presses;
    EXPECT_EQ(e.m.Screen().find("nicht gefunden"), std::string::npos) << c.presses;
    EXPECT_EQ(e.Counter(), CounterText(c.shown, 5)) << c.presses;
    EXPECT_EQ(e.ShownName(), Padded(c.name, 30)) << c.presses;
  }
}

TEST(EditorSearching, NoMatchOrEscShowsTheFirstAddress) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"Alt+S", "Down", "Return", "Q", "u", "a", "s", "t", "Return", "x"},  // no match, the box closed with x
      {"Alt+S", "Esc"},                                                     // Esc in the pick list
      {"Alt+S", "Down", "Return", "M", "e", "i", "Esc"},                    // Esc in the term input
  };
  for (const auto& keys : cases) {
    EditorSearch e;
    e.Prepare(kMeiers);
    e.m.keys.Press({"Ctrl+PgDn", "Up"});  // on the last address, in field 14
    auto out = e.Edit(keys);
    ASSERT_TRUE(out.waiting_for_key) << Joined(keys) << out;
    EXPECT_EQ(e.Counter(), CounterText(1, 5)) << Joined(keys);
    EXPECT_EQ(e.ShownName(), Padded("Schulz", 30)) << Joined(keys);
    EXPECT_EQ(e.m.console.CursorRow(), 20) << Joined(keys);
    EXPECT_EQ(e.m.Screen().find("Bitte Suchbegriff"), std::string::npos) << Joined(keys);
  }
}

TEST(EditorSearching, EveryEditorCallStartsWithoutASearch) {
  EditorSearch e;
  e.Prepare(kMeiers);
  e.SearchName("Meier");
  e.m.keys.Press("Esc");
  auto out = e.Edit();
  ASSERT_FALSE(out.waiting_for_key) << out;
  // A new call: Alt+W has nothing to look for and stays on the first address, silently.
  const std::size_t tones = e.m.sound.Frequencies().size();
  out = e.Edit({"Alt+W"});
  ASSERT_TRUE(out.waiting_for_key) << out;
  EXPECT_EQ(e.Counter(), CounterText(1, 5));
  EXPECT_EQ(e.m.sound.Frequencies().size(), tones);
  EXPECT_EQ(e.m.Screen().find("nicht gefunden"), std::string::npos);
}

}  // namespace

namespace {

// Leaving the editor, ending the program from it, appending and deleting close
// the file the editor wrote to; a close that fails (on a network drive it
// reports writes that never reached the disk, such as an exceeded quota) ends
// the program with the I/O error report, never silently or with the orderly
// exit. A deletion leaves no work file behind.
TEST(EditorCloseFault, AFailedCloseEndsTheProgramWithTheIoErrorReport) {
  const std::vector<std::string_view> cases[] = {
      {"X", "Esc"}, {"X", "Alt+X", "j"}, {"X", "PgDn", "Alt+E"}, {"X", "PgDn", "Alt+L", "j"}};
  for (const auto& keys : cases) {
    Editing e;
    e.Prepare(kThree);
    e.m.files.FailNth(FaultyFileSystem::Fault::kClose, 1, EDQUOT);
    try {
      auto out = e.Edit(keys);
      ADD_FAILURE() << Joined(keys) << ": no IoError; " << out;
    } catch (const IoError& error) {
      EXPECT_EQ(IoErrorReport(error),
                "E/A-Fehler beim Schreiben in C:\\A.QMD: Der zugewiesene Plattenplatz (Quota) ist überschritten")
          << Joined(keys);
    }
    EXPECT_EQ(e.m.drive.List(), std::vector<std::string>{"A.QMD"}) << Joined(keys);
  }
}

// An address that the host fails to read (EIO) ends the program with the I/O
// error report. Shown as the blank record, it would be written back over the
// address at the next page turn or at Esc.
TEST(EditorReadFault, AnAddressThatCannotBeReadIsNeverOverwritten) {
  struct Case {
    const char* what;
    int failing_read;  // the first read is record 0's, when the editor opens
    std::vector<std::string_view> keys;
  };
  const Case cases[] = {
      {"the first address, then Esc", 1, {"Esc"}},
      {"the second, then PgDn", 2, {"PgDn", "PgDn"}},
      {"the second, then PgUp", 2, {"PgDn", "PgUp"}},
  };
  for (const Case& c : cases) {
    Editing e;
    e.Prepare(kThree);
    e.m.files.FailNth(FaultyFileSystem::Fault::kRead, c.failing_read);
    try {
      e.Edit(c.keys);
      ADD_FAILURE() << c.what << ": no IoError";
    } catch (const IoError& error) {
      EXPECT_EQ(IoErrorReport(error), "E/A-Fehler beim Lesen von C:\\A.QMD: Eingabe-/Ausgabefehler") << c.what;
    }
    EXPECT_EQ(e.Names(), (std::vector<std::string>{"Albers", "Berg", "Christ"})) << c.what;
  }
}

}  // namespace

}  // namespace brevanto
