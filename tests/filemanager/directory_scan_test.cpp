// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/directory_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "filemanager/host_files.h"
#include "support/temp_drive.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Every test starts with a fresh temporary drive and list, since the framework builds a new
// fixture object per test. A test puts host files on the drive, runs Build, then looks rows up by
// their blank-padded row name.
struct DirectoryScanTest : ::testing::Test {
  TempDrive drive;
  std::unique_ptr<EntryList> list = std::make_unique<EntryList>();
  // Both sums start at -1, a value no real total can have, so the 0 expected for an empty root
  // proves that the scans wrote them.
  std::int64_t directory_bytes = -1, file_bytes = -1;

  // The build of one mode, as the file manager makes it.
  void Build(bool address_files_only) {
    // The directory count d has to be taken before the file scan adds its rows, because it marks
    // the border between the two sorted parts. SortEntries takes the row behind the range first
    // and the first row second. With 2 directories and 3 files, d is 2: the first sort covers rows
    // 1 to 2 (end 3), the second rows 3 to 5 (end 6).
    ScanDirectories(drive.fs(), *list, directory_bytes);
    const int d = EntryCount(*list);
    SortEntries(*list, d + 1, 1);
    if (address_files_only) ScanAddressFiles(drive.fs(), *list, file_bytes);
    else ScanAllFiles(drive.fs(), *list, file_bytes);
    SortEntries(*list, EntryCount(*list) + 1, d + 1);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int row = 1; row <= EntryCount(*list); ++row) names.push_back((*list)[row].name.str());
    return names;
  }
  // The result is a reference into the list, so a later Build changes what it shows. A missing
  // name fails the test but still returns a static empty row, which outlives the call and lets the
  // remaining expectations run.
  const DirEntry& Find(std::string_view name) const {
    for (int row = 1; row <= EntryCount(*list); ++row)
      if ((*list)[row].name == name) return (*list)[row];
    static DirEntry none;
    ADD_FAILURE() << "no row " << name;
    return none;
  }
};

// The root already ends in a backslash and gets just the mask; any other directory needs a
// separator in front of it.
TEST_F(DirectoryScanTest, SearchPatternOfRootAndSubdirectory) {
  EXPECT_EQ(SearchPatternFor("C:\\"), "C:\\*.*");
  EXPECT_EQ(SearchPatternFor("C:\\DATEN"), "C:\\DATEN\\*.*");
}

// The root has no ".." row, so the end row stands in row 1.
TEST_F(DirectoryScanTest, EmptyRootGivesTheLoneEndRow) {
  Build(false);
  EXPECT_TRUE(ListIsEmpty(*list));
  EXPECT_EQ(file_bytes, 0);
  EXPECT_EQ(directory_bytes, 0);
}

// Blanks pad the base name to eight characters, so a directory without an extension has 8
// characters and a file 12. The dot (46) sorts before the digits (48 to 57) and these before the
// capitals (65 and up), which puts ".." first. "1       .TXT" still follows "ZED     " because the
// two parts are sorted separately.
TEST_F(DirectoryScanTest, DirectoriesFirstThenFilesEachSortedParentBeforeDigitsAndLetters) {
  drive.MakeDir("SUB/ZED");
  drive.MakeDir("SUB/9LIVES");
  drive.MakeDir("SUB/ALPHA");
  drive.WriteFile("SUB/B.QMD", "bb");
  drive.WriteFile("SUB/1.TXT", "1");
  drive.WriteFile("SUB/A.QMD", "aaaa");
  ASSERT_EQ(drive.fs().ChangeDirectory("SUB"), 0);
  Build(false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "9LIVES  ", "ALPHA   ", "ZED     ", "1       .TXT", "A       .QMD",
                                               "B       .QMD"}));
  EXPECT_EQ(Find("..").kind.view(), "Verzeichnis");
  EXPECT_EQ(Find("ALPHA   ").size.view(), "<DIR>");
  EXPECT_EQ(Find("A       .QMD").kind.view(), "QM-DATEN  I");
  EXPECT_EQ(Find("A       .QMD").size.view(), "4");
  EXPECT_TRUE(Find("1       .TXT").kind.empty());
  // 2 + 1 + 4 bytes from the three files; the directories add nothing.
  EXPECT_EQ(file_bytes, 7);
  for (const auto& name : Names()) EXPECT_NE(name, ".") << "the directory itself is never listed";
}

// The file named just QMD has no extension and is left out, so the sum is the single byte of
// LISTE.QMD.
TEST_F(DirectoryScanTest, AddressFileScanTakesOnlyFilesWithTheExtensionQmd) {
  drive.MakeDir("ARCHIV.QMD");  // a directory, listed as one, never as a file
  drive.WriteFile("LISTE.QMD", "x");
  drive.WriteFile("LISTE.TXT", "y");
  drive.WriteFile("QMD", "z");
  Build(true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ARCHIV  .QMD", "LISTE   .QMD"}));
  EXPECT_EQ(Find("ARCHIV  .QMD").kind.view(), "Verzeichnis");
  EXPECT_EQ(Find("LISTE   .QMD").kind.view(), "QM-DATEN  I");
  EXPECT_EQ(file_bytes, 1);
}

TEST_F(DirectoryScanTest, HostNamesInLowerCaseOrTooLongAppearUnderTheirDosNames) {
  drive.WriteFile("kunden.qmd", "k");
  drive.WriteFile("Meine Adressen.qmd", "m");
  drive.WriteFile("sehr_langer_name.txt", "s");
  Build(false);
  const auto names = Names();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(Find("KUNDEN  .QMD").kind.view(), "QM-DATEN  I");
  // The alias of a long name keeps the extension and counts as an address file.
  int aliases = 0;
  for (const auto& name : names) {
    // Eight characters of base name, the dot and three of extension.
    EXPECT_EQ(name.size(), 12u) << name;
    if (name.find('~') != std::string::npos) ++aliases;
  }
  EXPECT_EQ(aliases, 2);
  std::int64_t total = 0;
  // The scan starts the used list afresh: the count below is 2, not the 3 old rows plus 2 new
  // ones.
  ScanDirectories(drive.fs(), *list, total);
  ScanAddressFiles(drive.fs(), *list, total);
  EXPECT_EQ(EntryCount(*list), 2) << "the two .qmd host files are address files";
}

TEST_F(DirectoryScanTest, DateWithTwoDigitYearAndTimeWithLeadingZeros) {
  drive.WriteFile("ALT.QMD", "x");
  SetModified(drive.HostPath("ALT.QMD"), 2005, 3, 4, 9, 7);
  drive.WriteFile("NEU.QMD", "y");
  SetModified(drive.HostPath("NEU.QMD"), 2026, 11, 30, 23, 59);
  Build(true);
  EXPECT_EQ(Find("ALT     .QMD").date.view(), "04.03.05");
  EXPECT_EQ(Find("ALT     .QMD").time.view(), "09:07");
  EXPECT_EQ(Find("NEU     .QMD").date.view(), "30.11.26");
  EXPECT_EQ(Find("NEU     .QMD").time.view(), "23:59");
}

// The size column holds eight characters and cuts the ninth digit off, while the sum is built from
// the number itself: 123456789 + 5 = 123456794.
TEST_F(DirectoryScanTest, NineDigitSizeShowsEightDigitsButCountsWhole) {
  drive.WriteFile("GROSS.DAT", "");
  SetSize(drive.HostPath("GROSS.DAT"), 123456789);
  drive.WriteFile("KLEIN.DAT", "12345");
  Build(false);
  EXPECT_EQ(Find("GROSS   .DAT").size.view(), "12345678");
  EXPECT_EQ(file_bytes, 123456789 + 5);
}

// Of 120 directories 100 are taken, and the file lands behind them in row 101. Which 100 they are
// is left open; the test checks just their number and order.
TEST_F(DirectoryScanTest, DirectoryScanStopsAtOneHundred) {
  for (int i = 0; i < 120; ++i) drive.MakeDir("D" + std::to_string(1000 + i));
  drive.WriteFile("A.QMD", "a");
  Build(true);
  EXPECT_EQ(EntryCount(*list), 101);
  int directories = 0;
  for (int row = 1; row <= 100; ++row) directories += (*list)[row].IsDirectory();
  EXPECT_EQ(directories, 100);
  // The comparison ends with rows 99 and 100. Row 101 belongs to the file part, and its "A" would
  // sort before the "D" of the directories.
  for (int row = 1; row < 100; ++row) EXPECT_LT((*list)[row].name.view(), (*list)[row + 1].name.view());
  EXPECT_EQ((*list)[101].name.view(), "A       .QMD");
}

// The limit counts directories too: 10 of them leave room for 490 of the 520 files, and the end
// row takes row 501.
TEST_F(DirectoryScanTest, FileScansStopAtFiveHundredEntries) {
  for (int i = 0; i < 10; ++i) drive.MakeDir("D" + std::to_string(i));
  for (int i = 0; i < 520; ++i) drive.WriteFile("F" + std::to_string(i) + ".QMD", "");
  Build(true);
  EXPECT_EQ(EntryCount(*list), 500);
  EXPECT_TRUE((*list)[501].IsEndRow());
}

// A leading dot makes a host entry hidden. The hidden directory appears in neither build, so the
// second one counts two files.
TEST_F(DirectoryScanTest, HiddenEntriesAreListedOnlyByTheScanOfAllFiles) {
  drive.MakeDir(".versteckt");
  drive.WriteFile(".profil", "p");
  drive.WriteFile("SICHTBAR.TXT", "s");
  Build(true);
  EXPECT_TRUE(ListIsEmpty(*list)) << "no hidden directory, no hidden address file";
  Build(false);
  EXPECT_EQ(EntryCount(*list), 2);  // the hidden file and the visible one
}

TEST_F(DirectoryScanTest, DirectoryThatCannotBeListedGivesAnEmptyList) {
  drive.MakeDir("ZU");
  ASSERT_EQ(drive.fs().ChangeDirectory("ZU"), 0);
  std::filesystem::remove(drive.HostPath("ZU"));  // gone under the program's feet
  Build(false);
  EXPECT_TRUE(ListIsEmpty(*list));
}

}  // namespace

}  // namespace brevanto
