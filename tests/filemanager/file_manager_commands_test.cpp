// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_manager_commands.h"

#include <gtest/gtest.h>

#include "console/dos_error_text.h"
#include "filemanager/file_manager_fixture.h"

namespace brevanto {

namespace {

using FileManagerCommandsTest = FileManagerTest;

// The table holds CP437 bytes, while the screen is read back as UTF-8, so the text is converted
// once here for the comparisons.
std::string Message(int code) { return Utf8FromCp437(DosErrorText(code)); }

// The extension is looked for in the last part of the path alone. In "..\ALT.X\NEU" the dots
// belong to directories; cutting at the last dot of the whole text would give "..\ALT.QMD". The
// typed base name keeps its case, as "neu.QMD" shows.
TEST(AddressFileName, TheNewNameKeepsTheExtensionQmd) {
  const std::pair<const char*, const char*> cases[] = {
      {"NEU", "NEU.QMD"},
      {"NEU.TXT", "NEU.QMD"},
      {"neu.qmd", "neu.QMD"},
      {"NEU.QMDX", "NEU.QMD"},
      {"ARCHIV\\NEU", "ARCHIV\\NEU.QMD"},
      {"..\\ALT.X\\NEU", "..\\ALT.X\\NEU.QMD"},
      {"A:NEU.DAT", "A:NEU.QMD"},
  };
  for (auto [typed, renamed] : cases) EXPECT_EQ(AddressFileName(typed), renamed) << typed;
}

// Blanks are dropped from the input, so "N E U" creates NEU. The closing Esc leaves the file
// manager. The second run finds NEU on the drive and lists it before ZWEI, both ahead of the
// address files.
TEST_F(FileManagerCommandsTest, NewDirectoryWithoutBlanksAndTheListFromPageOne) {
  MakeAddressFiles(20);
  m.keys.Press({"PgDn", "Alt+A"}).Type("N E U").Press({"Return", "Esc"});
  auto outcome = Open(FileManagerMode::kLaden);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_TRUE(m.drive.Exists("NEU"));

  m.keys.Press("Alt+A").Type("ZWEI").Press("Up");  // Up confirms like Return
  outcome = Open(FileManagerMode::kLaden);
  EXPECT_TRUE(m.drive.Exists("ZWEI"));
  EXPECT_EQ(NameOnRow(1), "NEU         ");
  EXPECT_EQ(NameOnRow(2), "ZWEI        ");
  EXPECT_EQ(BarRow(), 1);
}

// The input starts empty and twelve characters wide, the length of a row name.
TEST_F(FileManagerCommandsTest, NewDirectoryInputAndItsEnds) {
  m.drive.WriteFile("DA.TXT", "");
  m.keys.Press("Alt+A");
  Open(FileManagerMode::kDateien);
  EXPECT_EQ(m.Text(35, 8, 12), std::string(12, ' '));
  EXPECT_EQ(ForegroundAt(m.console, 35, 8), kWhite);
  EXPECT_EQ(BackgroundAt(m.console, 35, 8), kGreen);

  // The first Esc drops the input although a name has been typed, the second leaves the file
  // manager.
  m.keys.Press("Alt+A").Type("WEG").Press({"Esc", "Esc"});
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.List(), std::vector<std::string>{"DA.TXT"});
}

// The first run stops in the error report; the second closes it and waits in the list, so each
// state of the screen can be read.
TEST_F(FileManagerCommandsTest, NewDirectoryThatExistsIsReportedAndTheListRebuilt) {
  m.drive.MakeDir("DA");
  m.keys.Press("Alt+A").Type("DA").Press("Return");
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_TRUE(outcome.waiting_for_key);
  EXPECT_EQ(m.Text(13, 9, 56), Message(5));
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
  EXPECT_TRUE(CursorHidden(m.console));

  m.keys.Press("Alt+A").Type("DA").Press({"Return", "Esc"});  // Esc ends the report
  outcome = Open(FileManagerMode::kDateien);
  ASSERT_TRUE(outcome.waiting_for_key);
  // List row 5 is the screen line that carried the message.
  EXPECT_EQ(ListRow(5), std::string(59, ' ')) << "the list is drawn again over the box";
  EXPECT_EQ(NameOnRow(1), "DA          ");
}

// The row name "A       .DAT" becomes "B       .DAT" by overwriting one letter, and the blanks are
// removed before the copy.
TEST_F(FileManagerCommandsTest, CopyUnderANewNameAndNothingOnADirectory) {
  m.drive.MakeDir("ORDNER");
  m.drive.WriteFile("A.DAT", "daten");
  // The input starts as the row name; typing over its first letter names B.DAT.
  m.keys.Press({"Down", "Alt+C"}).Type("B").Press({"Return", "Esc"});
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("B.DAT"), "daten");

  // The bar starts on ORDNER, since directories come before files. An opened dialog would have
  // used up the Esc and left the run waiting.
  m.keys.Press({"Alt+C", "Esc"});  // on ORDNER: no dialog, Esc leaves the file manager
  outcome = Open(FileManagerMode::kDateien);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(result, FileManagerResult::kEsc);
}

// A page holds 15 rows: ZIEL and F001 to F014 fill the first, so F015 heads the second. The typed
// path has 13 characters, one more than the row name it overwrites.
TEST_F(FileManagerCommandsTest, CopyIntoADirectoryByPathStaysOnThePage) {
  m.drive.MakeDir("ZIEL");
  MakeAddressFiles(20);
  // Typed over the row name in overwrite mode, the input grows behind its end.
  m.keys.Press({"PgDn", "Alt+C"}).Type("ZIEL\\F015.QMD").Press("Return");
  auto outcome = Open(FileManagerMode::kLaden);
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // The list of page 2 stays: F015 .. F020 follow the directory.
  EXPECT_EQ(NameOnRow(1), "F015    .QMD");
  EXPECT_TRUE(m.drive.Exists("ZIEL/F015.QMD"));
}

// Return confirms the unchanged row name. The first Esc closes the refusal, the second leaves the
// file manager.
TEST_F(FileManagerCommandsTest, CopyOntoItselfLeavesTheFile) {
  m.drive.WriteFile("A.DAT", "bleibt");
  m.keys.Press({"Alt+C", "Return", "Esc", "Esc"});
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("A.DAT"), "bleibt");
}

// The input starts as the padded row name and is overwritten from the left. "BRIEF   .TXT" with
// NOTE typed over it becomes "NOTEF   .TXT", and ORDNER with AKTE becomes AKTEER. In the third
// case NEU leaves nine old characters of "KUNDEN  .QMD", one for each Del.
TEST_F(FileManagerCommandsTest, RenameFilesDirectoriesAndAddressFiles) {
  struct Case {
    const char* host_name;
    std::vector<std::string> keys;  // after Alt+U
    const char* typed;
    const char* renamed;
  } cases[] = {
      {"BRIEF.TXT", {}, "NOTE", "NOTEF.TXT"},
      {"ORDNER", {}, "AKTE", "AKTEER"},
      // An address file stays one whatever the typed extension.
      {"KUNDEN.QMD", {"Del", "Del", "Del", "Del", "Del", "Del", "Del", "Del", "Del"}, "NEU", "NEU.QMD"},
      {"KUNDEN.QMD", {}, "ALT     .TXT", "ALT.QMD"},
  };
  for (const auto& c : cases) {
    TestMachine machine;
    // A host name without a dot stands for a directory.
    if (std::string(c.host_name).find('.') == std::string::npos) machine.drive.MakeDir(c.host_name);
    else machine.drive.WriteFile(c.host_name, "x");
    // The text is typed before the extra keys are sent, so each Del removes what is left behind
    // the cursor.
    machine.keys.Press("Alt+U").Type(c.typed);
    for (const auto& key : c.keys) machine.keys.Press(key);
    machine.keys.Press({"Return", "Esc"});
    std::string n;
    FileManagerMode md = FileManagerMode::kDateien;
    auto outcome = machine.Run([&] { FileManager(machine.platform, n, md); });
    ASSERT_FALSE(outcome.waiting_for_key) << c.host_name << outcome;
    EXPECT_EQ(machine.drive.List(), std::vector<std::string>{c.renamed}) << c.host_name;
  }
}

// Overwriting is the starting mode, and each Ins switches it. In insert mode X pushes "KUNDEN
// .TXT" to 13 characters; the field keeps 12, so the last T is lost and the file becomes
// XKUNDEN.TX.
TEST_F(FileManagerCommandsTest, InsertTwiceLeavesInsertModeOff) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"Ins", "Ins"}, "XUNDEN.TXT"},  // overwrite
      {{"Ins"}, "XKUNDEN.TX"},         // insert: the text keeps its length
  };
  for (const auto& [keys, renamed] : cases) {
    TestMachine machine;
    machine.drive.WriteFile("KUNDEN.TXT", "k");
    machine.keys.Press("Alt+U");
    for (const auto& key : keys) machine.keys.Press(key);
    machine.keys.Type("X").Press({"Return", "Esc"});
    std::string n;
    FileManagerMode md = FileManagerMode::kDateien;
    machine.Run([&] { FileManager(machine.platform, n, md); });
    EXPECT_EQ(machine.drive.List(), std::vector<std::string>{renamed}) << keys.size();
  }
}

// B typed over A gives B.DAT, which exists. Renaming asks no overwrite question as copying does:
// it reports code 5 and leaves both files as they were.
TEST_F(FileManagerCommandsTest, RenameOntoAnExistingNameIsReported) {
  m.drive.WriteFile("A.DAT", "a");
  m.drive.WriteFile("B.DAT", "b");
  m.keys.Press("Alt+U").Type("B").Press("Return");
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_TRUE(outcome.waiting_for_key);
  EXPECT_EQ(m.Text(13, 9, 56), Message(5));
  EXPECT_EQ(m.drive.ReadFile("A.DAT"), "a");
  EXPECT_EQ(m.drive.ReadFile("B.DAT"), "b");
}

// N, n and Esc keep the file; another key such as x or Return deletes it. This is the reverse of
// the overwrite question, where just J agrees.
TEST_F(FileManagerCommandsTest, DeleteAFileAfterAnyKeyButN) {
  struct Case {
    std::vector<std::string> keys;
    bool deleted;
  } cases[] = {
      {{"J"}, true}, {{"j"}, true}, {{"Return"}, true}, {{"x"}, true}, {{"N"}, false}, {{"n"}, false}, {{"Esc"}, false},
  };
  for (const auto& c : cases) {
    TestMachine machine;
    machine.drive.WriteFile("WEG.DAT", "w");
    machine.keys.Press("Alt+L");
    for (const auto& key : c.keys) machine.keys.Press(key);
    std::string n;
    FileManagerMode md = FileManagerMode::kDateien;
    auto outcome = machine.Run([&] { FileManager(machine.platform, n, md); });
    ASSERT_TRUE(outcome.waiting_for_key);
    EXPECT_EQ(machine.drive.Exists("WEG.DAT"), !c.deleted) << c.keys.front();
    // WEG.DAT is the only file, so deleting it empties the list, whose box beeps. A tone is
    // therefore expected exactly when the file is gone.
    EXPECT_TRUE(machine.sound.Frequencies().empty() == !c.deleted) << "the question has no beep; the empty list has";
  }
  m.drive.WriteFile("WEG.DAT", "w");
  m.keys.Press("Alt+L");
  // With no answer queued the run stops at the question, which must be silent.
  Open(FileManagerMode::kDateien);
  EXPECT_EQ(m.Text(13, 9, 55), " Datei oder Verzeichnis wirklich löschen ? (J/N/ESC/<┘)");
  EXPECT_TRUE(m.sound.Frequencies().empty());
}

// Directories get a question box of their own. The first run stops in it, so that its frame and
// the shadow at the right and below can be read.
TEST_F(FileManagerCommandsTest, DeleteDirectories) {
  m.drive.MakeDir("LEER");
  m.drive.MakeDir("VOLL");
  m.drive.WriteFile("VOLL/DATEI.TXT", "f");
  m.keys.Press({"Alt+L"});
  Open(FileManagerMode::kDateien);
  EXPECT_EQ(m.Text(42, 6, 28), " ╔════════════════════════╗ ");
  EXPECT_EQ(m.Text(44, 7, 24), " Verzeichnis wirklich   ");
  EXPECT_EQ(m.Text(44, 8, 24), " löschen (N/ESC/J/<┘) ? ");
  EXPECT_EQ(m.Text(70, 8, 2), "▒▒");
  std::string shadow;
  for (int i = 0; i < 27; ++i) shadow += "▒";
  EXPECT_EQ(m.Text(45, 10, 27), shadow);

  // N keeps LEER and returns to the list with the bar still on it, so the second Alt+L asks about
  // the same directory.
  m.keys.Press({"Alt+L", "N", "Alt+L", "j"});
  Open(FileManagerMode::kDateien);
  EXPECT_FALSE(m.drive.Exists("LEER"));

  m.keys.Press({"Alt+L", "J"});  // VOLL is now the first row
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_TRUE(outcome.waiting_for_key);
  // The directory still holds a file, so the removal fails and the file inside stays untouched.
  EXPECT_EQ(m.Text(13, 9, 56), "Zugriff verwehrt z.B. Verzeichnis nicht leer bei Löschen");
  EXPECT_TRUE(m.drive.Exists("VOLL/DATEI.TXT"));
}

// In a subdirectory the first row is "..", and the bar starts on it. The command asks its question
// there as on any directory; the refusal comes from the removal itself, with code 5.
TEST_F(FileManagerCommandsTest, DeleteOnTheParentIsRefusedByTheFileSystem) {
  m.drive.MakeDir("OBEN/UNTEN");
  ASSERT_EQ(m.files.ChangeDirectory("OBEN\\UNTEN"), 0);
  m.keys.Press({"Alt+L", "J"});
  auto outcome = Open(FileManagerMode::kDateien);
  ASSERT_TRUE(outcome.waiting_for_key);
  EXPECT_EQ(m.Text(13, 9, 56), Message(5));
  EXPECT_TRUE(m.drive.Exists("OBEN/UNTEN"));
}

// Fifteen files fill the first page, so PgDn leads to a page with nothing but the end row. Were
// one of the three commands to open a dialog there, it would take the keys that follow and the
// closing Esc would no longer leave the file manager.
TEST_F(FileManagerCommandsTest, CommandsOnTheEndRowDoNothing) {
  MakeAddressFiles(15);
  m.keys.Press({"PgDn", "Alt+L", "Alt+U", "Alt+C", "Esc"});
  auto outcome = Open(FileManagerMode::kLaden);
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.List().size(), 15u);
}

}  // namespace

}  // namespace brevanto
