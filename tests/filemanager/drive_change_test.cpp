// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "console/dos_error_text.h"
#include "filemanager/file_manager_fixture.h"

namespace brevanto {

namespace {

using DriveChangeTest = FileManagerTest;

// The text is compared with the 56 message cells of the error box, so its leading and trailing
// blanks count.
constexpr const char* kNoDisk = "  Keine Diskette im Laufwerk / Laufwerk nicht bereit !  ";

// No key follows Alt+D, so the run stops inside the dialog and the screen can be read there. The
// preset letter A is the sixteenth cell of the field that starts at column 44, hence column 59 for
// both the white letter and the cursor.
TEST_F(DriveChangeTest, DialogAndTheLetterShown) {
  m.drive.WriteFile("A.QMD", "");
  m.keys.Press("Alt+D");
  Open(FileManagerMode::kLaden);
  EXPECT_EQ(m.Text(44, 7, 24), " Laufwerksbuchstabe:    ");
  EXPECT_EQ(m.Text(44, 8, 24), " A / B / ...   A        ");
  EXPECT_EQ(ForegroundAt(m.console, 59, 8), kWhite);
  EXPECT_EQ(ForegroundAt(m.console, 58, 8), kBlack);
  EXPECT_EQ(m.console.CursorColumn(), 59);
  EXPECT_EQ(m.console.CursorRow(), 8);
}

// Drives are numbered from A = 1, so C asks for the capacity of drive 3 in either case.
TEST_F(DriveChangeTest, LettersCAndcTestDriveThreeAndChangeToIt) {
  m.drive.MakeDir("DATEN");
  for (const char* letter : {"C", "c"}) {
    // Each letter gets its own machine, because the recorded capacity queries add up over a
    // machine's life.
    TestMachine machine;
    machine.drive.MakeDir("DATEN");
    ASSERT_EQ(machine.files.ChangeDirectory("DATEN"), 0);
    machine.keys.Press("Alt+D").Type(letter);
    std::string n;
    FileManagerMode md = FileManagerMode::kDateien;
    auto outcome = machine.Run([&] { FileManager(machine.platform, n, md); });
    ASSERT_TRUE(outcome.waiting_for_key) << letter << outcome;
    EXPECT_EQ(machine.files.capacity_queries, std::vector<int>{3}) << letter;
    // Changing to a drive returns to the directory last current on it, not to its root.
    EXPECT_EQ(machine.files.CurrentDirectory(), "C:\\DATEN") << "drive C: in its own current directory";
  }
}

// Return accepts the preset letter A, which is drive 1. The capacity query comes before the
// change, so a drive that is not ready leaves the current directory as it was.
TEST_F(DriveChangeTest, ReturnChoosesDriveA) {
  // A: not mapped: no disk in the drive.
  m.drive.WriteFile("A.QMD", "");
  m.keys.Press({"Alt+D", "Return"});
  auto outcome = Open(FileManagerMode::kLaden);
  ASSERT_TRUE(outcome.waiting_for_key);
  EXPECT_EQ(m.files.capacity_queries, std::vector<int>{1});
  EXPECT_EQ(m.Text(13, 9, 56), kNoDisk);
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
  EXPECT_EQ(m.files.CurrentDirectory(), "C:\\");

  // A: mapped: the change goes there.
  TestMachine with_a("A");
  // With an address file on A: the new list is not empty, so the Esc goes to the list and not to
  // an empty list's box.
  with_a.drive.WriteFile("A.QMD", "");
  with_a.keys.Press({"Alt+D", "Return", "Esc"});
  std::string n;
  FileManagerMode md = FileManagerMode::kLaden;
  outcome = with_a.Run([&] { FileManager(with_a.platform, n, md); });
  EXPECT_EQ(with_a.files.CurrentDirectory(), "A:\\");
}

// The letters b and H become 2 and 8, while x becomes 0, which the capacity query takes as the
// current drive.
TEST_F(DriveChangeTest, OtherKeys) {
  struct Case {
    const char* key;
    std::vector<int> queries;
    std::string message;
  } cases[] = {
      {"b", {2}, kNoDisk},
      {"x", {0}, Utf8FromCp437(DosErrorText(15))},  // passes as the current drive, refused by the change
      {"H", {8}, kNoDisk},
  };
  for (const auto& c : cases) {
    TestMachine machine;
    machine.keys.Press("Alt+D").Press(c.key);
    std::string n;
    FileManagerMode md = FileManagerMode::kDateien;
    // The empty list's box takes the first key.
    machine.keys.Press("Return");
    // The drive is empty, so the first Alt+D is lost to the box. The letter and Return that follow
    // ask for no drive, and this second try makes the one query expected below.
    machine.keys.Press("Alt+D").Press(c.key);
    auto outcome = machine.Run([&] { FileManager(machine.platform, n, md); });
    ASSERT_TRUE(outcome.waiting_for_key) << c.key;
    EXPECT_EQ(machine.files.capacity_queries, c.queries) << c.key;
    EXPECT_EQ(machine.Text(13, 9, 56), c.message) << c.key;
  }
  m.drive.MakeDir("D");
  // The first Esc closes the dialog without a query, the second leaves the file manager. The
  // directory made above keeps the list from being empty.
  m.keys.Press({"Alt+D", "Esc", "Esc"});
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_TRUE(m.files.capacity_queries.empty());
}

// Each Open is a new run on the same drive, so the directory NEU made by the second run is the
// first row of the later ones.
TEST_F(DriveChangeTest, CommandMenuRunsTheChosenCommand) {
  m.drive.MakeDir("ORDNER");
  m.drive.WriteFile("A.DAT", "a");
  m.keys.Press("Shift+F1");
  Open(FileManagerMode::kDateien);
  EXPECT_EQ(m.Text(25, 2, 26), "╔═════Hilfs-Auswahl══════╗");
  EXPECT_EQ(m.Text(26, 3, 24), "» Datei/Verz löschen    ");
  EXPECT_EQ(m.Text(26, 7, 24), "  Verzeichnis anlegen   ");
  // The box covers columns 25 to 50; its shadow takes the two columns to the right.
  EXPECT_EQ(m.Text(51, 4, 2), "▒▒");

  // Up from the first item wraps to "Verzeichnis anlegen".
  m.keys.Press({"Shift+F1", "Up", "Return"}).Type("NEU").Press({"Return", "Esc"});
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_TRUE(m.drive.Exists("NEU"));

  // Copy on a directory row shows the menu again with the marker on its first item.
  m.keys.Press({"Shift+F1", "Down", "Down", "Return"});
  Open(FileManagerMode::kDateien);
  EXPECT_EQ(m.Text(26, 3, 1), "»");
  EXPECT_EQ(m.Text(26, 5, 1), " ");

  // Esc leaves the menu; the list is drawn again over it.
  m.keys.Press({"Shift+F1", "Esc"});
  Open(FileManagerMode::kDateien);
  EXPECT_EQ(NameOnRow(1), "NEU         ");
  EXPECT_EQ(m.Text(25, 3, 1), " ");
}

}  // namespace

}  // namespace brevanto
