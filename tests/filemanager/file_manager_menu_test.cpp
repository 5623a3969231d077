// SPDX-License-Identifier: GPL-3.0-or-later
// The file manager from the main menu: F3 opens an address file, F2 manages
// files without touching the open file's name, Shift+F4 copies the open file.
#include <gtest/gtest.h>

#include "records/address_file.h"
#include "shell/dispatch.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

std::string Record(char fill) { return std::string(371, fill); }

// The state after "A.QMD" was opened from C:\ (the tests below run one row of
// the dispatch table on it, so that they do not depend on the editor's keys).
void OpenedFromRoot(TestMachine& m) {
  m.drive.WriteFile("A.QMD", Record('a') + Record('b'));
  m.state.file_name = "A       .QMD";
  m.state.full_path = "C:\\A       .QMD";
  m.state.address_file.Bind(m.state.full_path);
}

// The number of records of the address file the state names, opened if need be.
std::int64_t RecordsOfTheOpenFile(TestMachine& m) {
  if (!m.state.address_file.IsOpen() && m.state.address_file.Open() != 0) return -1;
  return m.state.address_file.RecordCount();
}

TEST(FileManagerMenu, OpenTakesThePaddedNameUnderTheCurrentDirectory) {
  TestMachine m;
  m.drive.MakeDir("DATEN");
  m.drive.WriteFile("DATEN/ABC.QMD", Record('a') + Record('b'));
  m.drive.WriteFile("DATEN/BRIEF.TXT", "kein Adressbuch");
  // DATEN, then in it "..", ABC.QMD; the editor then takes over.
  m.keys.Press({"F3", "Return", "Down", "Return"});
  auto outcome = m.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.state.file_name, "ABC     .QMD");
  EXPECT_EQ(m.state.full_path, "C:\\DATEN\\ABC     .QMD");
  EXPECT_EQ(m.files.CurrentDirectory(), "C:\\DATEN");
  EXPECT_EQ(m.state.address_file.Path(), m.state.full_path);
  EXPECT_EQ(RecordsOfTheOpenFile(m), 2) << "the padded name names the file";
}

TEST(FileManagerMenu, OpenOfALongHostNameByItsAlias) {
  TestMachine m;
  m.drive.WriteFile("Meine Adressen.qmd", Record('m'));
  m.keys.Press({"F3", "Return"});
  m.Start();
  ASSERT_NE(m.state.file_name.find('~'), std::string::npos) << m.state.file_name;
  EXPECT_EQ(RecordsOfTheOpenFile(m), 1);
}

TEST(FileManagerMenu, CancelledOpenKeepsNameAndPath) {
  TestMachine m;
  OpenedFromRoot(m);
  m.drive.MakeDir("ANDERS");
  m.keys.Press({"Return", "Esc"});
  auto outcome = m.Run([&] { DispatchCommand(m.platform, m.state, 1, 1); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.state.file_name, "A       .QMD");
  EXPECT_EQ(m.state.full_path, "C:\\A       .QMD");
  EXPECT_EQ(m.files.CurrentDirectory(), "C:\\ANDERS") << "the directory the user entered stays";
}

TEST(FileManagerMenu, FileManagerLeavesTheFileNameAlone) {
  TestMachine m;
  OpenedFromRoot(m);
  m.drive.MakeDir("ORDNER");
  m.keys.Press({"Down", "Return", "Return", "Esc"});  // A.QMD, then ORDNER: "dateien" opens nothing
  auto outcome = m.Run([&] { DispatchCommand(m.platform, m.state, 1, 3); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.state.file_name, "A       .QMD");
  EXPECT_EQ(m.state.full_path, "C:\\A       .QMD");
  EXPECT_EQ(m.files.CurrentDirectory(), "C:\\");
}

TEST(FileManagerMenu, F2FromTheMenuRunsTheFileManager) {
  TestMachine m;
  m.drive.WriteFile("BRIEF.TXT", "b");
  m.keys.Press("F2");
  auto outcome = m.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // Every file: the password file the test machine logged in with, then the letter.
  EXPECT_EQ(m.Text(13, 5, 12), "BREVANTO.CFG");
  EXPECT_EQ(m.Text(13, 6, 12), "BRIEF   .TXT");
}

TEST(FileManagerMenu, FastcopyOfTheOpenFileIntoAnotherDirectory) {
  TestMachine m;
  OpenedFromRoot(m);
  m.drive.MakeDir("ARCHIV");
  m.keys.Press({"Return", "F10"});
  auto outcome = m.Run([&] { DispatchCommand(m.platform, m.state, 2, 4); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("ARCHIV/A.QMD"), Record('a') + Record('b'));
  EXPECT_EQ(m.files.CurrentDirectory(), "C:\\");
  EXPECT_FALSE(m.state.address_file.IsOpen());
}

TEST(FileManagerMenu, FastcopyNeedsAnOpenFile) {
  TestMachine m;
  m.keys.Press("Shift+F4");
  auto outcome = m.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_NE(m.Screen().find("Keine Datei geladen"), std::string::npos) << outcome;
}

}  // namespace

}  // namespace brevanto
