// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_choice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/dos_error_text.h"
#include "export/export_file_name.h"
#include "export_fixture.h"

namespace brevanto {

namespace {

using namespace export_test;

// One row for each export format. The keys go to ExportViaMenu after F7, and file is the name
// looked up in the drive listing or read back. The name only labels a failing check.
struct Format {
  const char* name;
  std::vector<std::string_view> keys;
  const char* file;  // the export file of PRIVAT.QMD
};

// The key sequences depend on the order of the pick list: its first entry is preselected, so
// Return alone takes dBASE, one Down takes Textomat PC and two take TextMaker. A new order in the
// list means new key helpers in the fixture.
const Format kFormats[] = {
    {"dBASE", DbaseKeys(), "PRIVAT.DBF"},
    {"Textomat PC", TextomatKeys(), "PRIVAT.DAT"},
    {"TextMaker", TextMakerKeys(), "PRIVAT.TM"},
};

TEST(ExportChoice, BoxesAndThePickList) {
  TestMachine m;
  m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
  // With no format keys the run stops inside the pick list, so the boxes are still on the screen
  // for the checks below.
  auto outcome = ExportViaMenu(m, "PRIVAT.QMD", {});
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(31, 9, 21), "  Export Funktion    ");
  EXPECT_EQ(m.Text(41, 11, 21), " Bitte Format wählen ");
  EXPECT_EQ(m.Text(8, 8, 15), "DBASE          ");
  EXPECT_EQ(m.Text(8, 9, 15), "TEXTOMAT PC    ");
  EXPECT_EQ(m.Text(8, 10, 15), "TEXTMAKER 1    ");
}

TEST(ExportChoice, EscWritesNothingAndClosesTheAddressFile) {
  TestMachine m;
  m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
  m.state.address_file.Bind("C:\\PRIVAT.QMD");
  // Opened here by hand, so that the closed state checked at the end can only come from
  // ExportChoice.
  ASSERT_EQ(m.state.address_file.Open(), 0);
  m.keys.Press("Esc");
  // ExportChoice is called directly instead of through the main loop. The run therefore ends when
  // it returns, and waiting_for_key is false.
  auto outcome = m.Run([&] { ExportChoice(m.platform, m.state.address_file, "PRIVAT.QMD"); });
  EXPECT_FALSE(outcome.waiting_for_key) << outcome;
  // The same place held the request to choose a format while the list was open.
  EXPECT_EQ(m.Text(41, 11, 21), "  Bitte warten ...   ");
  EXPECT_EQ(m.Screen().find("DBASE"), std::string::npos);  // the pick list is gone
  EXPECT_FALSE(m.state.address_file.IsOpen());
  // The listing is compared whole, so an export file or a leftover work file would fail it too.
  EXPECT_EQ(m.drive.List(), std::vector<std::string>{"PRIVAT.QMD"});
}

TEST(ExportChoice, EveryFormatClosesTheAddressFileAndLeavesOnlyItsFile) {
  for (const Format& f : kFormats) {
    TestMachine m;
    m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
    auto outcome = ExportViaMenu(m, "PRIVAT.QMD", f.keys);
    ASSERT_TRUE(outcome.waiting_for_key) << f.name << outcome;
    EXPECT_FALSE(m.state.address_file.IsOpen()) << f.name;
    std::vector<std::string> expected{f.file, "PRIVAT.QMD"};
    // The listing is compared in sorted order, and the export file may fall on either side:
    // PRIVAT.DBF comes before PRIVAT.QMD, PRIVAT.TM behind it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m.drive.List(), expected) << f.name;
    EXPECT_TRUE(m.sound.Frequencies().empty()) << f.name;  // no closing message, no tone
  }
}

// The name is cut by count, without a search for the dot: "ABCD" loses all four characters and
// leaves just ".dat", and "KUNDEN  .QMD" keeps its two blanks.
TEST(ExportFileName, LastFourCharactersGiveWayToTheExtension) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"PRIVAT.QMD", ".dat", "PRIVAT.dat"},   {"PRIVAT.QMD", ".dbf", "PRIVAT.dbf"}, {"PRIVAT.QMD", ".tm", "PRIVAT.tm"},
      {"KUNDEN  .QMD", ".tm", "KUNDEN  .tm"}, {"A.qmd", ".dbf", "A.dbf"},           {"ABCD", ".dat", ".dat"},
  };
  for (auto [name, extension, expected] : cases) EXPECT_EQ(ExportFileName(name, extension), expected) << name;
}

// ExportFileName keeps the blanks, giving "KUNDEN  .dat", so it is the file system that has to
// drop them, both when it opens the address file and when it makes the export.
TEST(ExportChoice, NameWithBlanksBeforeTheExtensionNamesTheSameFile) {
  TestMachine m;
  m.drive.WriteFile("KUNDEN.QMD", AddressFileBytes(SampleAddresses()));
  auto outcome = ExportViaMenu(m, "KUNDEN  .QMD", TextomatKeys());
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.List(), (std::vector<std::string>{"KUNDEN.DAT", "KUNDEN.QMD"}));
}

TEST(ExportChoice, ExportFileGoesIntoTheCurrentDirectory) {
  TestMachine m;
  m.drive.MakeDir("DATEN");
  m.drive.MakeDir("ARBEIT");
  m.drive.WriteFile("DATEN/PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
  ASSERT_EQ(m.files.ChangeDirectory("C:\\ARBEIT"), 0);
  // ExportViaMenu would take the current directory for the path of the address file. The state is
  // filled by hand here to keep the two apart: the file lies in DATEN, the current directory is
  // ARBEIT.
  m.state.file_name = "PRIVAT.QMD";
  m.state.full_path = "C:\\DATEN\\PRIVAT.QMD";
  m.state.address_file.Bind(m.state.full_path);
  m.keys.Press({"F7", "Return"});
  auto outcome = m.Run([&] {
    // The loop has no end of its own; Run stops it once the pressed keys are used up and the
    // program waits for another.
    for (;;) MainLoopPass(m.platform, m.state);
  });
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.List("ARBEIT"), std::vector<std::string>{"PRIVAT.DBF"});
  EXPECT_EQ(m.drive.List("DATEN"), std::vector<std::string>{"PRIVAT.QMD"});
}

TEST(ExportChoice, AnEarlierFileOfTheNameIsReplaced) {
  for (const Format& f : kFormats) {
    TestMachine m;
    m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
    // The older file gets a lower-case name on the host, which DOS takes for the same name. The
    // export has to replace it, not put a second file beside it.
    std::string lower(f.file);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // 5000 bytes are more than any of these exports needs (Textomat writes 465 for three
    // addresses), so a file overwritten without being shortened would still show a run of x.
    m.drive.WriteFile(lower, std::string(5000, 'x'));  // an older, longer file of another program
    ASSERT_TRUE(ExportViaMenu(m, "PRIVAT.QMD", f.keys).waiting_for_key) << f.name;
    const std::string first = ReadDosFile(m.files, f.file);
    EXPECT_EQ(first.find("xxxx"), std::string::npos) << f.name;
    EXPECT_EQ(m.drive.List().size(), 2u) << f.name;
    // Exporting again gives the same file once more.
    ASSERT_TRUE(ExportViaMenu(m, "PRIVAT.QMD", f.keys).waiting_for_key) << f.name;
    EXPECT_EQ(ReadDosFile(m.files, f.file), first) << f.name;
    EXPECT_EQ(m.drive.List().size(), 2u) << f.name;
  }
}

// What a failed export must leave: the DOS error report on the screen, after a
// low beep, waiting for Esc; the earlier export untouched; no work file; the
// address file closed. Esc then leads back to the menu bar.
void ExpectFailedExport(TestMachine& m, const Format& f, const std::string& earlier, int code,
                        const std::string& what) {
  SCOPED_TRACE(std::string(f.name) + ": " + what);
  EXPECT_EQ(m.Text(11, 8, 14), "╔═ Dos-Fehler ");
  EXPECT_EQ(m.Text(13, 9, 56), Utf8FromCp437(DosErrorText(code)));
  // Exactly one tone is expected. The successful export that the callers run first makes none, so
  // it adds nothing to this list.
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{1000});
  EXPECT_EQ(ReadDosFile(m.files, f.file), earlier);
  EXPECT_FALSE(m.drive.Exists("PRIVAT.$$$"));
  EXPECT_FALSE(m.state.address_file.IsOpen());
  m.keys.Press("Esc");
  auto outcome = m.Run([&] {
    for (;;) MainLoopPass(m.platform, m.state);
  });
  EXPECT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Screen().find("Dos-Fehler"), std::string::npos);
}

TEST(ExportFailure, EarlierExportSurvivesAFailedWriteFlushOrRead) {
  // n says which call of that kind fails, host_errno is what the host reports for it, and code is
  // the DOS error the user must then see: ENOSPC becomes a write fault, EIO a general failure.
  struct Fault {
    const char* what;
    FaultyFileSystem::Fault kind;
    int n;
    int host_errno;
    int code;
  };
  const Fault faults[] = {
      {"the first write", FaultyFileSystem::Fault::kWrite, 1, ENOSPC, dos::kWriteFault},
      {"the third write", FaultyFileSystem::Fault::kWrite, 3, ENOSPC, dos::kWriteFault},
      {"the flush", FaultyFileSystem::Fault::kSync, 1, EIO, dos::kGeneralFailure},
      {"reading the second address", FaultyFileSystem::Fault::kRead, 2, EIO, dos::kGeneralFailure},
  };
  for (const Format& f : kFormats) {
    for (const Fault& fault : faults) {
      TestMachine m;
      m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
      ASSERT_TRUE(ExportViaMenu(m, "PRIVAT.QMD", f.keys).waiting_for_key);
      // Kept before the address file changes. The new contents must give a different export, or a
      // replaced file could not be told from an untouched one.
      const std::string earlier = ReadDosFile(m.files, f.file);
      // The file changes, then its export fails.
      m.drive.WriteFile("PRIVAT.QMD",
                        AddressFileBytes({SampleAddresses()[2], SampleAddresses()[0], MakeBlankRecord()}));
      // Armed only after the first export has succeeded, and counted from here: a 1 means the
      // first such call of the second export. Failing at the third write leaves a work file
      // already begun, which has to be removed.
      m.files.FailNth(fault.kind, fault.n, fault.host_errno);
      auto outcome = ExportViaMenu(m, "PRIVAT.QMD", f.keys);
      ASSERT_TRUE(outcome.waiting_for_key) << outcome;
      ExpectFailedExport(m, f, earlier, fault.code, fault.what);
    }
  }
}

TEST(ExportFailure, AnEarlierExportAnotherProgramHoldsStaysAsItWas) {
  for (const Format& f : kFormats) {
    TestMachine m;
    m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
    ASSERT_TRUE(ExportViaMenu(m, "PRIVAT.QMD", f.keys).waiting_for_key);
    const std::string earlier = ReadDosFile(m.files, f.file);
    // Another program on the same drive has the export file open for writing.
    HostDriveConfig config;
    // Index 2 is drive C:, so both file systems work on the same host directory and meet at the
    // same export file.
    config.roots[2] = m.drive.root();
    config.start_directory = m.drive.root();
    HostFileSystem other(config);
    std::unique_ptr<DosFile> held;
    // The handle has to stay open during the whole second export, because it is what causes the
    // sharing violation.
    ASSERT_EQ(other.Open(f.file, OpenMode::kReadWrite, held), dos::kOk);
    m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes({SampleAddresses()[2]}));
    // Taken after the first export, whose own writes would otherwise count.
    const int writes_before = m.files.writes();
    auto outcome = ExportViaMenu(m, "PRIVAT.QMD", f.keys);
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    (void)held->Close();  // so that the check can read the file
    ExpectFailedExport(m, f, earlier, dos::kSharingViolation, "held by another program");
    // An equal count shows that the held file is noticed before the work file gets its first byte,
    // not at the final move.
    EXPECT_EQ(m.files.writes(), writes_before) << "refused before anything is written";
  }
}

TEST(ExportFailure, WorkFileOrExportFileThatCannotBeMade) {
  // A directory where the work file would go stops the export before it starts;
  // a directory of the export file's name stops the final move.
  for (const char* directory : {"PRIVAT.$$$", "PRIVAT.TM"}) {
    TestMachine m;
    m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
    m.drive.MakeDir(directory);
    auto outcome = ExportViaMenu(m, "PRIVAT.QMD", TextMakerKeys());
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    SCOPED_TRACE(directory);
    EXPECT_EQ(m.Text(13, 9, 56), Utf8FromCp437(DosErrorText(dos::kAccessDenied)));
    // Only the directory and the address file may remain. In the PRIVAT.TM case the work file has
    // already been written when the move fails, so it must be deleted again.
    std::vector<std::string> expected{directory, "PRIVAT.QMD"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m.drive.List(), expected);
    EXPECT_FALSE(m.state.address_file.IsOpen());
  }
}

}  // namespace

}  // namespace brevanto
