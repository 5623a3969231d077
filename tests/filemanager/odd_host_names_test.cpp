// SPDX-License-Identifier: GPL-3.0-or-later
// Address files whose host names DOS has no place for, through the file
// manager's list, the open command and the editor: each row opens its own file,
// and the open file stays the same file while the user deletes others.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/field_edit.h"
#include "filemanager/file_manager_fixture.h"
#include "records/address_record.h"
#include "shell/dispatch.h"
#include "support/address_files.h"

namespace brevanto {

namespace {

using address_files::FieldOfEach;
using address_files::FileBytes;
using address_files::Named;

using OddHostNamesTest = FileManagerTest;

TEST_F(OddHostNamesTest, TheOpenFileStaysItselfWhenTheFileBeforeItIsDeleted) {
  m.drive.WriteFile("kunden alt.qmd", FileBytes({Named("Alt")}));
  m.drive.WriteFile("kunden mitte.qmd", FileBytes({Named("Mitte")}));
  m.drive.WriteFile("kunden neu.qmd", FileBytes({Named("Neu")}));
  // F3: the second address file; in the editor TITEL becomes "X"; Esc.
  m.keys.Press({"Down", "Return", "X", "Esc"});
  // The file manager: the first file deleted; Esc.
  m.keys.Press({"Alt+L", "j", "Esc"});
  // The open file edited again: TITEL becomes "Y".
  m.keys.Press({"Y", "Esc"});
  const RunOutcome outcome = m.Run([&] {
    DispatchCommand(m.platform, m.state, 1, 1);
    DispatchCommand(m.platform, m.state, 1, 3);
    DispatchCommand(m.platform, m.state, 2, 1);
  });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_FALSE(m.drive.Exists("kunden alt.qmd"));
  EXPECT_EQ(FieldOfEach(m.drive.ReadFile("kunden mitte.qmd"), kTitel), std::vector<std::string>{"Y"});
  EXPECT_EQ(FieldOfEach(m.drive.ReadFile("kunden neu.qmd"), kTitel), std::vector<std::string>{""});
}

TEST_F(OddHostNamesTest, EveryRowOfOddNamesOpensItsOwnFile) {
  const std::vector<std::string> hosts = {
      "日本.qmd",        "\xff\xfe.qmd",   "my file.qmd",   "a.b.c.qmd",     std::string(240, 'L') + ".qmd",
      "~1.qmd",          "abcdefghij.qmd", "ABCDEF~1.QMD",  "tab\there.qmd", "new\nline.qmd",
      "back\\slash.qmd", "Ä.qmd",          "a\xcc\x88.qmd", "\x01.qmd",      "readme.QMD",
      "README.qmd",      "README.QMD",     "star*.qmd",     "q?.qmd",        "trail .qmd",
      "x:y.qmd",         "\xc3\x28.qmd",
  };
  for (std::size_t i = 0; i < hosts.size(); ++i)
    m.drive.WriteFile(hosts[i], FileBytes({Named("N" + std::to_string(i))}));
  std::set<std::string> opened;
  for (std::size_t row = 0; row < hosts.size(); ++row) {
    for (std::size_t k = 0; k < row; ++k) m.keys.Press("Down");
    m.keys.Press("Return");
    std::string chosen;
    FileManagerMode mode = FileManagerMode::kLaden;
    ASSERT_FALSE(m.Run([&] { FileManager(m.platform, chosen, mode); }).waiting_for_key) << row;
    SCOPED_TRACE(Utf8FromCp437(chosen));
    // The name as listed, padded, opened the way the open command opens it.
    std::string name = chosen;
    EXPECT_EQ(name.size(), 12u);
    AddressFile file(m.files);
    file.Bind("C:\\" + chosen);
    ASSERT_EQ(file.Open(), 0);
    AddressRecord record;
    ASSERT_EQ(file.Read(record.bytes.data()), 0);
    file.Close();
    opened.insert(StoredField(record, kName));
  }
  EXPECT_EQ(opened.size(), hosts.size());
}

}  // namespace

}  // namespace brevanto
