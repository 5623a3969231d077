// SPDX-License-Identifier: GPL-3.0-or-later
// The one safe write of a host file: what it refuses, what it leaves when it
// fails, and what the new file gets where there was none.
#include "host/host_rewrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_drive.h"

namespace brevanto {

namespace {

struct HostRewriteTest : ::testing::Test {
  TempDrive drive;
  std::string Path(const char* name) const { return drive.HostPath(name); }
  mode_t ModeOf(const char* name) const {
    struct stat st {};
    EXPECT_EQ(lstat(Path(name).c_str(), &st), 0);
    return st.st_mode & 07777;
  }
};

TEST_F(HostRewriteTest, ANewTargetGetsTheModeAskedForAndNoWorkFileStays) {
  for (mode_t mode : {0600, 0640, 0644}) {
    unlink(Path("neu.txt").c_str());
    ASSERT_EQ(ReplaceHostFile(Path("neu.txt"), "Inhalt", mode), 0);
    EXPECT_EQ(drive.ReadFile("neu.txt"), "Inhalt");
    EXPECT_EQ(ModeOf("neu.txt"), mode);
    EXPECT_EQ(drive.List(), std::vector<std::string>{"neu.txt"});
  }
}

// What cannot be replaced stays as it is, and nothing is made beside it.
TEST_F(HostRewriteTest, WhatIsNoFileIsRefusedAndStays) {
  drive.WriteFile("fremd.txt", "fremd");
  ASSERT_EQ(symlink(Path("fremd.txt").c_str(), Path("verweis").c_str()), 0);
  drive.MakeDir("ordner");
  ASSERT_EQ(mkfifo(Path("rohr").c_str(), 0600), 0);
  const struct {
    const char* name;
    int error;
  } cases[] = {{"verweis", ELOOP}, {"ordner", EISDIR}, {"rohr", EINVAL}};
  const std::vector<std::string> names = drive.List();
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceHostFile(Path(c.name), "neu", 0644), c.error) << c.name;
    EXPECT_EQ(drive.List(), names) << c.name;
  }
  EXPECT_EQ(drive.ReadFile("fremd.txt"), "fremd");
  // Asked for, a link gives way to the new file; what it leads to stays.
  ASSERT_EQ(ReplaceHostFile(Path("verweis"), "neu", 0644, true), 0);
  EXPECT_EQ(drive.ReadFile("fremd.txt"), "fremd");
  EXPECT_EQ(drive.ReadFile("verweis"), "neu");
}

// A work name is made exclusively: whatever stands there is no work file.
TEST_F(HostRewriteTest, AWorkNameThatIsTakenIsNeitherFollowedNorOverwritten) {
  drive.WriteFile("fremd.txt", "fremd");
  ASSERT_EQ(symlink(Path("fremd.txt").c_str(), Path("SORT.DAT").c_str()), 0);
  drive.WriteFile("A.BAK", "Reste");
  for (const char* work : {"SORT.DAT", "A.BAK"}) {
    HostRewrite rewrite;
    EXPECT_EQ(rewrite.BeginAt(Path(work)), EEXIST) << work;
    EXPECT_FALSE(rewrite.started());
  }
  EXPECT_EQ(drive.ReadFile("fremd.txt"), "fremd");
  EXPECT_EQ(drive.ReadFile("A.BAK"), "Reste");
}

// A failure anywhere before the rename leaves the target as it was, and the
// abandoned rewrite takes its work file with it; a file someone put under
// the work name meanwhile is not moved, nor removed.
TEST_F(HostRewriteTest, AFailedCommitLeavesTheTargetAndOnlyItsOwnWorkFileGoes) {
  drive.WriteFile("ziel.txt", "alt");
  {
    HostRewrite rewrite;
    ASSERT_EQ(rewrite.BeginBeside(Path("ziel.txt")), 0);
    ASSERT_EQ(rewrite.Write("neu"), 0);
    HostRewrite::Finish finish;
    finish.before_move = [] { return EAGAIN; };
    EXPECT_EQ(rewrite.Commit(Path("ziel.txt"), finish), EAGAIN);
  }
  EXPECT_EQ(drive.ReadFile("ziel.txt"), "alt");
  EXPECT_EQ(drive.List(), std::vector<std::string>{"ziel.txt"});
  {
    HostRewrite rewrite;
    ASSERT_EQ(rewrite.BeginBeside(Path("ziel.txt")), 0);
    ASSERT_EQ(rewrite.Write("neu"), 0);
    const std::string work = rewrite.work_path();
    ASSERT_EQ(unlink(work.c_str()), 0);
    std::ofstream(work) << "untergeschoben";
    EXPECT_EQ(rewrite.Commit(Path("ziel.txt"), {}), EACCES);
    rewrite.Abandon();
    EXPECT_EQ(drive.ReadFile("ziel.txt"), "alt");
    EXPECT_EQ(drive.ReadFile(work.substr(work.rfind('/') + 1)), "untergeschoben");
  }
}

// A file made in a directory with a default ACL takes an access ACL from it;
// the new file of a rewrite is what the old one was, so an old file without
// an ACL gives a new one without, with the old mode.
TEST_F(HostRewriteTest, AnAclFromTheDirectoryTheOldFileDidNotHaveGoes) {
  drive.WriteFile("ziel.txt", "alt");
  ASSERT_EQ(chmod(Path("ziel.txt").c_str(), 0640), 0);
  // Default ACL: owner rw, group r, a named user rw, mask rw, others nothing.
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  const Entry entries[] = {{0x01, 6, kNoId}, {0x02, 6, 4713}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 0, kNoId}};
  std::string acl(4, '\0');
  acl[0] = 2;
  for (const Entry& e : entries) acl.append(reinterpret_cast<const char*>(&e), sizeof e);
  if (setxattr(drive.root().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the file system keeps no ACLs";
  ASSERT_EQ(ReplaceHostFile(Path("ziel.txt"), "neu", 0644), 0);
  EXPECT_EQ(drive.ReadFile("ziel.txt"), "neu");
  EXPECT_LT(getxattr(Path("ziel.txt").c_str(), "system.posix_acl_access", nullptr, 0), 0);
  EXPECT_EQ(errno, ENODATA);
  EXPECT_EQ(ModeOf("ziel.txt"), 0640u);
}

}  // namespace

}  // namespace brevanto
