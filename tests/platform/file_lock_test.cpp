// SPDX-License-Identifier: GPL-3.0-or-later
// Two programs on one drive: each HostFileSystem stands for one program, as
// the locks belong to the file system that took them. The other program is
// either a second HostFileSystem in this process or a child process.
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "host/host_file_system.h"
#include "platform/dos_error.h"
#include "platform/record_file.h"
#include "platform/safe_rewrite.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

struct FileLockTest : ::testing::Test {
  TempDrive drive;
  HostFileSystem& first = drive.fs();
  std::unique_ptr<HostFileSystem> second = Program();

  // Another program on drive C: of this one.
  std::unique_ptr<HostFileSystem> Program() const {
    HostDriveConfig config;
    config.roots[2] = drive.root();
    config.start_directory = drive.root();
    return std::make_unique<HostFileSystem>(config);
  }

  void SetUp() override { drive.WriteFile("PRIVAT.QMD", "old-old-"); }

  static std::unique_ptr<DosFile> Opened(DosFileSystem& fs, std::string_view path, OpenMode mode) {
    std::unique_ptr<DosFile> file;
    EXPECT_EQ(fs.Open(path, mode, file), dos::kOk) << path;
    return file;
  }
  static int OpenCode(DosFileSystem& fs, std::string_view path, OpenMode mode) {
    std::unique_ptr<DosFile> file;
    return fs.Open(path, mode, file);
  }
  static std::function<bool(RecordFile&)> Writes(std::string record) {
    return [record](RecordFile& work) { return work.Write(record.data()) == dos::kOk; };
  }
};

// What the second program may do to a file the first has open: readers share
// with readers, and nothing else gets through; the file keeps its bytes.
TEST_F(FileLockTest, AFileOpenInOneProgramIsRefusedToTheOtherWithCode32) {
  struct Case {
    OpenMode held;
    const char* what;
    std::function<int(HostFileSystem&)> attempt;
    int expected;
  } cases[] = {
      {OpenMode::kReadWrite, "open for reading", [](auto& fs) { return OpenCode(fs, "PRIVAT.QMD", OpenMode::kRead); },
       dos::kSharingViolation},
      {OpenMode::kReadWrite, "open for writing",
       [](auto& fs) { return OpenCode(fs, "PRIVAT.QMD", OpenMode::kReadWrite); }, dos::kSharingViolation},
      {OpenMode::kReadWrite, "create over it",
       [](auto& fs) {
         std::unique_ptr<DosFile> file;
         return fs.Create("PRIVAT.QMD", file);
       },
       dos::kSharingViolation},
      {OpenMode::kReadWrite, "erase", [](auto& fs) { return fs.Erase("PRIVAT.QMD"); }, dos::kSharingViolation},
      {OpenMode::kReadWrite, "rename", [](auto& fs) { return fs.Rename("PRIVAT.QMD", "ANDERS.QMD"); },
       dos::kSharingViolation},
      {OpenMode::kReadWrite, "rewrite", [](auto& fs) { return SafeRewrite(fs, "PRIVAT.QMD", 4, Writes("new!")); },
       dos::kSharingViolation},
      {OpenMode::kRead, "open for reading beside a reader",
       [](auto& fs) { return OpenCode(fs, "PRIVAT.QMD", OpenMode::kRead); }, dos::kOk},
      {OpenMode::kRead, "open for writing beside a reader",
       [](auto& fs) { return OpenCode(fs, "PRIVAT.QMD", OpenMode::kWrite); }, dos::kSharingViolation},
      {OpenMode::kRead, "rewrite beside a reader",
       [](auto& fs) { return SafeRewrite(fs, "PRIVAT.QMD", 4, Writes("new!")); }, dos::kSharingViolation},
  };
  for (const auto& c : cases) {
    std::unique_ptr<DosFile> held = Opened(first, "PRIVAT.QMD", c.held);
    EXPECT_EQ(c.attempt(*second), c.expected) << c.what;
    EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "old-old-") << c.what;
    EXPECT_EQ(drive.List(), std::vector<std::string>{"PRIVAT.QMD"}) << c.what;
  }
  // Once the first program has closed it, the second gets it.
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kReadWrite), dos::kOk);
}

// The same file under another name is the same file: a link, other case, a
// DOS alias of a long host name.
TEST_F(FileLockTest, ASecondPathToTheFileMeetsTheSameLock) {
  drive.WriteFile("Kunden Liste.qmd", "long-name");
  ASSERT_EQ(symlink("PRIVAT.QMD", drive.HostPath("LINK.QMD").c_str()), 0);
  std::unique_ptr<DosFile> by_name = Opened(first, "PRIVAT.QMD", OpenMode::kReadWrite);
  std::unique_ptr<DosFile> long_one = Opened(first, "KUNDEN~1.QMD", OpenMode::kReadWrite);
  for (const char* other : {"LINK.QMD", "link.qmd", "privat.qmd", "Privat .Qmd", "C:\\.\\PRIVAT.QMD"})
    EXPECT_EQ(OpenCode(*second, other, OpenMode::kRead), dos::kSharingViolation) << other;
  EXPECT_EQ(OpenCode(*second, "kunden~1.qmd", OpenMode::kRead), dos::kSharingViolation);
  // And the first program's own opens under those names share its lock.
  for (const char* own : {"LINK.QMD", "privat.qmd", "C:\\PRIVAT.QMD"})
    EXPECT_EQ(OpenCode(first, own, OpenMode::kReadWrite), dos::kOk) << own;
}

// The trap of plain record locks: closing any descriptor of a file drops all
// the process's locks on it. Here the program's further opens and closes of a
// file it holds leave it held until the last one is closed.
TEST_F(FileLockTest, TheProgramsOwnOpensAndClosesKeepTheLockUntilTheLastClose) {
  std::unique_ptr<DosFile> a = Opened(first, "PRIVAT.QMD", OpenMode::kReadWrite);
  std::unique_ptr<DosFile> b = Opened(first, "PRIVAT.QMD", OpenMode::kRead);
  std::unique_ptr<DosFile> c = Opened(first, "PRIVAT.QMD", OpenMode::kReadWrite);
  ASSERT_EQ(a->Close(), dos::kOk);
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kRead), dos::kSharingViolation);
  ASSERT_EQ(c->Close(), dos::kOk);
  // What is left is a reader, but the lock was taken for writing and stays so.
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kRead), dos::kSharingViolation);
  ASSERT_EQ(b->Close(), dos::kOk);
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kReadWrite), dos::kOk);
}

// A reopened record file (the editor's file after an append, the delete's
// copy) never stands unlocked between its close and its open.
TEST_F(FileLockTest, AReopenedRecordFileStaysHeld) {
  RecordFile file(first, 4);
  file.Bind("PRIVAT.QMD");
  ASSERT_EQ(file.Open(OpenMode::kRead), dos::kOk);
  ASSERT_EQ(file.Open(), dos::kOk);  // reading becomes writing, in place
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kRead), dos::kSharingViolation);
  file.Close();
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kRead), dos::kOk);
}

// A shared lock turns exclusive for the program's own writer only while no
// other program reads the file.
TEST_F(FileLockTest, AReaderBecomesAWriterOnlyWhenNoOtherProgramReads) {
  std::unique_ptr<DosFile> reading = Opened(first, "PRIVAT.QMD", OpenMode::kRead);
  {
    std::unique_ptr<DosFile> other_reader = Opened(*second, "PRIVAT.QMD", OpenMode::kRead);
    EXPECT_EQ(OpenCode(first, "PRIVAT.QMD", OpenMode::kReadWrite), dos::kSharingViolation);
  }
  std::unique_ptr<DosFile> writing = Opened(first, "PRIVAT.QMD", OpenMode::kReadWrite);
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kRead), dos::kSharingViolation);
}

// A rewrite by the program that holds the file: the work file is locked while
// it is written, the new file is locked before it takes the old one's place,
// and it stays locked for as long as the program holds the file, so the
// program reopens it and the other program never gets in between.
TEST_F(FileLockTest, ARewriteCarriesTheLockOntoTheNewFile) {
  std::unique_ptr<DosFile> hold;
  ASSERT_EQ(HoldFile(first, "PRIVAT.QMD", hold), dos::kOk);
  bool work_locked = false;
  auto fill = [&](RecordFile& work) {
    work_locked = OpenCode(*second, "PRIVAT.$$$", OpenMode::kRead) == dos::kSharingViolation;
    return work.Write("new!") == dos::kOk;
  };
  ASSERT_EQ(SafeRewrite(first, "PRIVAT.QMD", 4, fill), dos::kOk);
  EXPECT_TRUE(work_locked);
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "new!");
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kRead), dos::kSharingViolation);
  EXPECT_EQ(OpenCode(first, "PRIVAT.QMD", OpenMode::kReadWrite), dos::kOk);
  // A second rewrite goes on from the new file.
  ASSERT_EQ(SafeRewrite(first, "PRIVAT.QMD", 4, Writes("new2")), dos::kOk);
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kRead), dos::kSharingViolation);
  hold.reset();
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kRead), dos::kOk);
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "new2");
}

// A rewrite of a file nobody holds leaves nothing locked behind it.
TEST_F(FileLockTest, ARewriteOfAFreeFileLeavesItFree) {
  ASSERT_EQ(SafeRewrite(first, "PRIVAT.QMD", 4, Writes("new!")), dos::kOk);
  ASSERT_EQ(SafeRewrite(first, "NEU.QMD", 4, Writes("neu!")), dos::kOk);
  EXPECT_EQ(OpenCode(*second, "PRIVAT.QMD", OpenMode::kReadWrite), dos::kOk);
  EXPECT_EQ(OpenCode(*second, "NEU.QMD", OpenMode::kReadWrite), dos::kOk);
}

// The other program as a real process: the lock is the kernel's, not this
// process's bookkeeping.
TEST_F(FileLockTest, AChildProcessThatHoldsTheFileKeepsThisProgramOut) {
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::unique_ptr<HostFileSystem> program = Program();
    std::unique_ptr<DosFile> file;
    char byte = program->Open("PRIVAT.QMD", OpenMode::kReadWrite, file) == dos::kOk ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    (void)!read(done[0], &byte, 1);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_EQ(OpenCode(first, "PRIVAT.QMD", OpenMode::kRead), dos::kSharingViolation);
  EXPECT_EQ(SafeRewrite(first, "PRIVAT.QMD", 4, Writes("new!")), dos::kSharingViolation);
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "old-old-");
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(OpenCode(first, "PRIVAT.QMD", OpenMode::kReadWrite), dos::kOk);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

}  // namespace

}  // namespace brevanto
