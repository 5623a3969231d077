// SPDX-License-Identifier: GPL-3.0-or-later
// BACKUP and RESTORE wholly through the file system they are given: a file
// another BREVANTO is writing is not saved, the rest is; and every read and
// write of both commands reaches the fault-injecting file system, where a
// failure at any step leaves each file whole or as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "command/command_interpreter.h"
#include "host/host_file_system.h"
#include "platform/dos_error.h"
#include "support/faulty_file_system.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

namespace fs = std::filesystem;

// Large enough that the archive and the restored files take several writes.
std::string Contents(char seed, std::size_t size) {
  std::string bytes(size, '\0');
  unsigned state = static_cast<unsigned char>(seed);
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return bytes;
}

struct BackupFileSystemTest : ::testing::Test {
  TempDrive drive{"A"};
  std::string output;

  const std::string kPrivat = Contents('p', 150000);
  const std::string kKunden = Contents('k', 90000);

  int Command(CommandFileSystem& files, const std::string& line, std::string_view answers = "") {
    ScriptedCommandIo io(answers);
    const int code = RunInterpreter({"/C", line}, files, io);
    output = io.output;
    return code;
  }
  std::string ArchiveBytes() const {
    std::ifstream in(drive.RootOf('A') + "/BACKUP.ZIP", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> ListA() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(drive.RootOf('A'))) names.push_back(entry.path().filename());
    return names;
  }
  void SetUp() override {
    drive.MakeDir("KUNDEN");
    drive.WriteFile("PRIVAT.QMD", kPrivat);
    drive.WriteFile("KUNDEN/KUNDEN.QMD", kKunden);
  }
};

TEST_F(BackupFileSystemTest, AFileAnotherProgramIsWritingIsLeftOutAndTheRestSaved) {
  auto other = drive.OtherProgram();
  std::unique_ptr<DosFile> writing;
  ASSERT_EQ(other->Open("PRIVAT.QMD", OpenMode::kReadWrite, writing), dos::kOk);
  EXPECT_EQ(Command(drive.fs(), "backup C:\\*.qmd a: /s"), 2) << output;
  EXPECT_EQ(output,
            "*** Dateien werden auf Laufwerk A: gesichert ***\n\n"
            "\\PRIVAT.QMD: nicht gesichert (Sharing-Verletzung)\n"
            "\\KUNDEN\\KUNDEN.QMD\n"
            "\n1 Datei gesichert (90000 Bytes) in A:\\BACKUP.ZIP\n"
            "1 Datei nicht gesichert.\n");
  ASSERT_EQ(writing->Close(), dos::kOk);

  // The archive holds the file that was free; a reader beside the backup does
  // not stand in its way.
  std::unique_ptr<DosFile> reading;
  ASSERT_EQ(other->Open("PRIVAT.QMD", OpenMode::kRead, reading), dos::kOk);
  drive.WriteFile("KUNDEN/KUNDEN.QMD", "geändert");
  EXPECT_EQ(Command(drive.fs(), "restore a: C:\\*.qmd /s"), 0) << output;
  EXPECT_EQ(output,
            "*** Dateien werden von Laufwerk A: zurückgeschrieben ***\n\n"
            "\\KUNDEN\\KUNDEN.QMD\n"
            "\n1 Datei zurückgeschrieben.\n");
  EXPECT_EQ(drive.ReadFile("KUNDEN/KUNDEN.QMD"), kKunden);
  EXPECT_EQ(Command(drive.fs(), "backup C:\\*.qmd a: /s"), 0) << output;
  EXPECT_NE(output.find("2 Dateien gesichert (240000 Bytes)"), std::string::npos) << output;
}

TEST_F(BackupFileSystemTest, AFailureAtAnyStepOfBackupAndRestoreLeavesEveryFileWholeOrAsItWas) {
  struct Case {
    FaultyFileSystem::Fault fault;
    const char* name;
  };
  const Case cases[] = {{FaultyFileSystem::Fault::kWrite, "write"},
                        {FaultyFileSystem::Fault::kRead, "read"},
                        {FaultyFileSystem::Fault::kSync, "flush"},
                        {FaultyFileSystem::Fault::kClose, "close"}};
  ASSERT_EQ(Command(drive.fs(), "backup C:\\*.qmd a: /s"), 0) << output;
  const std::string first_backup = ArchiveBytes();
  for (const Case& c : cases) {
    // BACKUP: the n-th operation fails, for every n until a run does fewer
    // than n, which must then succeed. A failed archive leaves the previous
    // one; a file that cannot be read is left out, the rest saved.
    int failures = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string("backup, ") + c.name + " " + std::to_string(n));
      FaultyFileSystem faulty(drive.fs());
      faulty.FailNth(c.fault, n, EIO);
      const int code = Command(faulty, "backup C:\\*.qmd a: /s");
      const bool fired = faulty.operations(c.fault) >= n;
      if (!fired) {
        EXPECT_EQ(code, 0) << output;
        break;
      }
      if (code != 0) ++failures;
      ASSERT_LT(n, 200);
      if (code == 4) {
        EXPECT_EQ(ArchiveBytes(), first_backup) << output;
      } else if (code == 2) {
        EXPECT_NE(output.find("Datei nicht lesbar, übergangen"), std::string::npos) << output;
      } else {
        EXPECT_EQ(code, 0) << output;
      }
      EXPECT_EQ(ListA(), std::vector<std::string>{"BACKUP.ZIP"}) << "no work file left";
      EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), kPrivat);
    }
    EXPECT_GT(failures, 0) << "the backup's " << c.name << "s go through the file system";
    EXPECT_EQ(ArchiveBytes(), first_backup) << "the same files give the same archive";

    // RESTORE over changed files, the n-th operation failing.
    failures = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string("restore, ") + c.name + " " + std::to_string(n));
      drive.WriteFile("PRIVAT.QMD", "privat, in Arbeit");
      drive.WriteFile("KUNDEN/KUNDEN.QMD", "kunden, geändert");
      FaultyFileSystem faulty(drive.fs());
      faulty.FailNth(c.fault, n, EIO);
      const int code = Command(faulty, "restore a: C:\\*.qmd /s /p", "jj");
      const bool fired = faulty.operations(c.fault) >= n;
      if (code != 0) ++failures;
      ASSERT_LT(n, 200);
      const std::string privat = drive.ReadFile("PRIVAT.QMD");
      const std::string kunden = drive.ReadFile("KUNDEN/KUNDEN.QMD");
      EXPECT_TRUE(privat == kPrivat || privat == "privat, in Arbeit") << output;
      EXPECT_TRUE(kunden == kKunden || kunden == "kunden, geändert") << output;
      EXPECT_EQ(drive.List(), (std::vector<std::string>{"KUNDEN", "PRIVAT.QMD"})) << "no work file left";
      EXPECT_EQ(drive.List("KUNDEN"), std::vector<std::string>{"KUNDEN.QMD"}) << "no work file left";
      if (!fired) {
        EXPECT_EQ(code, 0) << output;
        break;
      }
    }
    EXPECT_GT(failures, 0) << "the restore's " << c.name << "s go through the file system";
    EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), kPrivat);
    EXPECT_EQ(drive.ReadFile("KUNDEN/KUNDEN.QMD"), kKunden);
  }
}

}  // namespace

}  // namespace brevanto
