// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safe_rewrite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_error.h"
#include "support/faulty_file_system.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

struct SafeRewriteTest : ::testing::Test {
  TempDrive drive;
  FaultyFileSystem fs{drive.fs()};

  void SetUp() override { drive.WriteFile("privat.qmd", "old-old-"); }

  // Writes the given records of 4 bytes, ignoring write failures, as a careless caller would.
  std::function<bool(RecordFile&)> Writes(std::vector<std::string> records) {
    return [records](RecordFile& work) {
      for (const auto& r : records) work.Write(r.data());
      return true;
    };
  }
};

TEST_F(SafeRewriteTest, TheNewContentsTakeThePlaceOfTheOriginal) {
  EXPECT_EQ(SafeRewrite(fs, "PRIVAT.BAK", "PRIVAT.QMD", 4, Writes({"new1", "new2", "new3"})), dos::kOk);
  EXPECT_EQ(drive.List(), std::vector<std::string>{"privat.qmd"});  // the host name stays
  EXPECT_EQ(drive.ReadFile("privat.qmd"), "new1new2new3");
  EXPECT_EQ(SafeRewrite(fs, "PRIVAT.QMD", 4, Writes({})), dos::kOk);
  EXPECT_EQ(drive.ReadFile("privat.qmd"), "");
  EXPECT_EQ(SafeRewrite(fs, "SORT.DAT", "NEU.QMD", 4, Writes({"abcd"})), dos::kOk);
  EXPECT_EQ(drive.ReadFile("NEU.QMD"), "abcd");
}

TEST_F(SafeRewriteTest, AnyFailureLeavesTheOriginalUntouchedAndNoWorkFile) {
  struct Case {
    const char* what;
    std::function<void()> arm;
    std::function<bool(RecordFile&)> fill;
  } cases[] = {
      {"fill reports a record it could not write", [] {},
       [](RecordFile& w) {
         w.Write("new1");
         return false;
       }},
      {"the second write fails", [&] { fs.FailWrite(2, ENOSPC); }, Writes({"new1", "new2", "new3"})},
      {"the flush fails", [&] { fs.FailNth(FaultyFileSystem::Fault::kSync, 1); }, Writes({"new1"})},
      {"the close fails", [&] { fs.FailNth(FaultyFileSystem::Fault::kClose, 1, EDQUOT); }, Writes({"new1"})},
  };
  for (const auto& c : cases) {
    c.arm();
    EXPECT_NE(SafeRewrite(fs, "PRIVAT.BAK", "PRIVAT.QMD", 4, c.fill), dos::kOk) << c.what;
    EXPECT_EQ(drive.ReadFile("privat.qmd"), "old-old-") << c.what;
    EXPECT_EQ(drive.List(), std::vector<std::string>{"privat.qmd"}) << c.what;
  }
}

TEST_F(SafeRewriteTest, AnExceptionPassesOnAfterTheWorkFileIsDropped) {
  auto throwing = [](RecordFile& w) -> bool {
    w.Write("new1");
    throw std::runtime_error("stop");
  };
  EXPECT_THROW(SafeRewrite(fs, "PRIVAT.QMD", 4, throwing), std::runtime_error);
  EXPECT_EQ(drive.List(), std::vector<std::string>{"privat.qmd"});
  EXPECT_EQ(drive.ReadFile("privat.qmd"), "old-old-");
}

TEST_F(SafeRewriteTest, AReadOnlyOriginalIsNotReplaced) {
  chmod(drive.HostPath("privat.qmd").c_str(), 0444);
  EXPECT_EQ(SafeRewrite(fs, "PRIVAT.QMD", 4, Writes({"new1"})), dos::kAccessDenied);
  EXPECT_EQ(drive.ReadFile("privat.qmd"), "old-old-");
  EXPECT_EQ(drive.List(), std::vector<std::string>{"privat.qmd"});
}

// Someone who may write into the directory swaps the work file for his own
// while it is being filled (a link to elsewhere, or a file): his entry never
// takes the original's place, and it is not erased either.
TEST_F(SafeRewriteTest, AnEntrySwappedInForTheWorkFileIsNeitherMovedNorErased) {
  drive.WriteFile("../FREMD.TXT", "fremd");
  const std::string work = drive.HostPath("PRIVAT.$$$");
  const std::function<void()> swaps[] = {
      [&] { ASSERT_EQ(symlink(drive.HostPath("../FREMD.TXT").c_str(), work.c_str()), 0); },
      [&] { drive.WriteFile("PRIVAT.$$$", "neu2"); },
  };
  for (const auto& swap_in : swaps) {
    auto fill = [&](RecordFile& w) {
      w.Write("new1");
      EXPECT_EQ(unlink(work.c_str()), 0);
      swap_in();
      return true;
    };
    EXPECT_EQ(SafeRewrite(fs, "PRIVAT.QMD", 4, fill), dos::kAccessDenied);
    EXPECT_EQ(drive.ReadFile("privat.qmd"), "old-old-");
    EXPECT_EQ(drive.List(), (std::vector<std::string>{"PRIVAT.$$$", "privat.qmd"}));
    EXPECT_EQ(drive.ReadFile("../FREMD.TXT"), "fremd");
    unlink(work.c_str());
  }
}

TEST(WorkFileName, BesideTheTarget) {
  EXPECT_EQ(WorkFileNameFor("C:\\DATEN\\PRIVAT.QMD"), "C:\\DATEN\\PRIVAT.$$$");
  EXPECT_EQ(WorkFileNameFor("notiz.blk"), "notiz.$$$");
  EXPECT_EQ(WorkFileNameFor("C:\\V.1\\LISTE"), "C:\\V.1\\LISTE.$$$");
}

}  // namespace

namespace {

mode_t PermissionsOf(const std::string& host_path) {
  struct stat st {};
  stat(host_path.c_str(), &st);
  return st.st_mode & 07777;
}

// The rewrite puts a new file in the original's place; it must not open up
// what the user had closed: the new file gets no permission the original lacked.
TEST_F(SafeRewriteTest, TheNewFileGrantsNoMoreThanTheOriginalDid) {
  const std::string host = drive.HostPath("privat.qmd");
  for (mode_t original : {0600, 0640, 0644}) {
    chmod(host.c_str(), original);
    ASSERT_EQ(SafeRewrite(fs, "PRIVAT.QMD", 4, Writes({"new1"})), dos::kOk) << std::oct << original;
    EXPECT_EQ(PermissionsOf(host) & ~original, 0u) << std::oct << original;
    EXPECT_NE(PermissionsOf(host) & 0600, 0u) << "the owner keeps his access";
  }
  // An owner-only work file stays owner-only over a file others could read.
  chmod(host.c_str(), 0644);
  ASSERT_EQ(SafeRewrite(fs, "PRIVAT.QMD", 4, Writes({"new1"}), FileAccess::kOwnerOnly), dos::kOk);
  EXPECT_EQ(PermissionsOf(host), 0600u);
}

}  // namespace

}  // namespace brevanto
