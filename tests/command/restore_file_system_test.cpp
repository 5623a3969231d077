// SPDX-License-Identifier: GPL-3.0-or-later
// RESTORE through the file system it is given: beside another BREVANTO a file
// the other program has open is not replaced, while the rest of the backup
// still comes back; the test fakes' free space and read faults reach it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "command/command_interpreter.h"
#include "host/host_file_system.h"
#include "platform/dos_error.h"
#include "support/faulty_file_system.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

struct RestoreFileSystemTest : ::testing::Test {
  TempDrive drive{"A"};
  std::string output;

  int Command(CommandFileSystem& fs, const std::string& line, std::string_view answers = "") {
    ScriptedCommandIo io(answers);
    const int code = RunInterpreter({"/C", line}, fs, io);
    output = io.output;
    return code;
  }
  void SetUp() override {
    drive.WriteFile("PRIVAT.QMD", "privat, gesichert");
    drive.WriteFile("KUNDEN.QMD", "kunden, gesichert");
    ASSERT_EQ(Command(drive.fs(), "backup C:\\*.qmd a:"), 0) << output;
    drive.WriteFile("PRIVAT.QMD", "privat, in Arbeit");
    drive.WriteFile("KUNDEN.QMD", "kunden, geändert");
  }
};

TEST_F(RestoreFileSystemTest, AFileAnotherProgramHasOpenStaysAsItIs) {
  for (OpenMode mode : {OpenMode::kReadWrite, OpenMode::kRead}) {
    SCOPED_TRACE(mode == OpenMode::kRead ? "open for reading" : "open for writing");
    drive.WriteFile("KUNDEN.QMD", "kunden, geändert");
    auto other = drive.OtherProgram();
    std::unique_ptr<DosFile> held;
    ASSERT_EQ(other->Open("PRIVAT.QMD", mode, held), dos::kOk);
    for (const char* line : {"restore a: C:\\*.qmd", "restore a: C:\\*.qmd /s/p"}) {
      EXPECT_EQ(Command(drive.fs(), line, "jj"), 2) << line << "\n" << output;
      EXPECT_EQ(output,
                "*** Dateien werden von Laufwerk A: zurückgeschrieben ***\n\n"
                "\\KUNDEN.QMD\n"
                "\\PRIVAT.QMD: nicht zurückgeschrieben (Sharing-Verletzung)\n"
                "\n1 Datei zurückgeschrieben.\n")
          << line;
      EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "privat, in Arbeit") << line;
      EXPECT_EQ(drive.ReadFile("KUNDEN.QMD"), "kunden, gesichert") << line;
      EXPECT_EQ(drive.List(), (std::vector<std::string>{"KUNDEN.QMD", "PRIVAT.QMD"})) << "no work file left";
    }
  }
  // Once the other program has let go, the file comes back too.
  EXPECT_EQ(Command(drive.fs(), "restore a: C:\\*.qmd"), 0) << output;
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "privat, gesichert");
}

TEST_F(RestoreFileSystemTest, TheProgramsOwnFileSystemDoesNotStandInItsWay) {
  // A file this interpreter's own file system holds is no other program's.
  std::unique_ptr<DosFile> own;
  ASSERT_EQ(drive.fs().Open("PRIVAT.QMD", OpenMode::kRead, own), dos::kOk);
  EXPECT_EQ(Command(drive.fs(), "restore a: C:\\*.qmd"), 0) << output;
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "privat, gesichert");
}

TEST_F(RestoreFileSystemTest, TheFreeSpaceComesFromTheFileSystemItIsGiven) {
  // The test fakes serve the interpreter: a disk with 5 bytes free takes none
  // of the two files.
  FaultyFileSystem small(drive.fs());
  small.SetFreeSpace(5);
  EXPECT_EQ(Command(small, "restore a: C:\\*.qmd"), 2) << output;
  EXPECT_EQ(output,
            "*** Dateien werden von Laufwerk A: zurückgeschrieben ***\n\n"
            "\\KUNDEN.QMD: 17 Bytes, auf Laufwerk C: sind nur 5 frei - nicht zurückgeschrieben\n"
            "\\PRIVAT.QMD: 17 Bytes, auf Laufwerk C: sind nur 5 frei - nicht zurückgeschrieben\n"
            "\n0 Dateien zurückgeschrieben.\n");
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "privat, in Arbeit");
}

TEST_F(RestoreFileSystemTest, AFailedReadOfTheArchiveLeavesEveryFileWholeOrAsItWas) {
  // The n-th read of the archive fails, for every n until a restore has no
  // read left to fail: each file is then its archived copy or as it was.
  bool completed = false;
  for (int n = 1; n <= 50 && !completed; ++n) {
    SCOPED_TRACE("read " + std::to_string(n));
    drive.WriteFile("PRIVAT.QMD", "privat, in Arbeit");
    drive.WriteFile("KUNDEN.QMD", "kunden, geändert");
    FaultyFileSystem faulty(drive.fs());
    faulty.FailNth(FaultyFileSystem::Fault::kRead, n, EIO);
    const int code = Command(faulty, "restore a: C:\\*.qmd");
    completed = code == 0;
    if (!completed) {
      EXPECT_EQ(code, 4) << output;
    }
    for (const char* name : {"PRIVAT.QMD", "KUNDEN.QMD"}) {
      const std::string bytes = drive.ReadFile(name);
      EXPECT_TRUE(bytes == "privat, gesichert" || bytes == "kunden, gesichert" || bytes == "privat, in Arbeit" ||
                  bytes == "kunden, geändert")
          << name << ": " << bytes;
    }
    EXPECT_EQ(drive.List(), (std::vector<std::string>{"KUNDEN.QMD", "PRIVAT.QMD"})) << "no work file left";
  }
  EXPECT_TRUE(completed);
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "privat, gesichert");
  // The first read that fails is the look at the archive's directory: nothing is restored.
  drive.WriteFile("PRIVAT.QMD", "privat, in Arbeit");
  FaultyFileSystem faulty(drive.fs());
  faulty.FailNth(FaultyFileSystem::Fault::kRead, 1, EIO);
  EXPECT_EQ(Command(faulty, "restore a: C:\\*.qmd"), 4);
  EXPECT_EQ(output, "Die Sicherung A:\\BACKUP.ZIP ist beschädigt oder unlesbar. Nichts zurückgeschrieben.\n");
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "privat, in Arbeit");
}

}  // namespace

}  // namespace brevanto
