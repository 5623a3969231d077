// RESTORE beside another BREVANTO: a file the other program has open is not
// replaced, the rest of the backup still comes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backup/command/command_interpreter.h"
#include "platform/dos_error.h"
#include "platform/linux/host_file_system.h"
#include "support/faulty_file_system.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"

namespace {

struct RestoreLockTest : ::testing::Test {
  TempDrive drive{"A"};
  std::string output;

  // Another program on drive C: of this one.
  std::unique_ptr<HostFileSystem> OtherProgram() const {
    HostDriveConfig config;
    config.roots[2] = drive.root();
    config.start_directory = drive.root();
    return std::make_unique<HostFileSystem>(config);
  }
  int Command(DosFileSystem& fs, const std::string& line, std::string_view answers = "") {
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

TEST_F(RestoreLockTest, AFileAnotherProgramHasOpenStaysAsItIs) {
  for (OpenMode mode : {OpenMode::kReadWrite, OpenMode::kRead}) {
    SCOPED_TRACE(mode == OpenMode::kRead ? "open for reading" : "open for writing");
    drive.WriteFile("KUNDEN.QMD", "kunden, geändert");
    auto other = OtherProgram();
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

TEST_F(RestoreLockTest, TheProgramsOwnFileSystemDoesNotStandInItsWay) {
  // A file this interpreter's own file system holds is no other program's.
  std::unique_ptr<DosFile> own;
  ASSERT_EQ(drive.fs().Open("PRIVAT.QMD", OpenMode::kRead, own), dos::kOk);
  EXPECT_EQ(Command(drive.fs(), "restore a: C:\\*.qmd"), 0) << output;
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "privat, gesichert");
}

TEST_F(RestoreLockTest, TheFreeSpaceComesFromTheFileSystemItIsGiven) {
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

}  // namespace
