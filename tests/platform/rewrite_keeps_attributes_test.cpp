// SPDX-License-Identifier: GPL-3.0-or-later
// Every rewrite of a file puts a new file in its place; the new file is what
// the old one was but for its contents: the same owner and group, the same
// permission bits, the same extended attributes and access ACL. A shared
// address file of mode 0664 that belongs to someone else stays so after a
// sort by root under umask 022, and a user who may not give files away keeps
// the file's mode and, where the user belongs to it, its group.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "addresses/address_test_files.h"
#include "command/command_interpreter.h"
#include "convert/convert_fixture.h"
#include "host/host_directory.h"
#include "host/host_rewrite.h"
#include "password/password_fixture.h"
#include "platform/dos_error.h"
#include "platform/rewrite_cases.h"
#include "platform/safe_rewrite.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"
#include "support/test_machine.h"

extern char** environ;

namespace brevanto {

namespace {

constexpr uid_t kOwner = 4711;
constexpr gid_t kGroup = 4712;
constexpr uid_t kColleague = 4713;  // named in the ACL; the user of the unprivileged runs
constexpr gid_t kOtherGroup = 4715;
constexpr const char* kUserAttribute = "user.brevanto.herkunft";

// An access ACL as the kernel stores it (system.posix_acl_access): the owner
// and the colleague may read and write, the group and others read.
std::string AccessAcl() {
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  const Entry entries[] = {
      {0x01, 6, kNoId}, {0x02, 6, kColleague}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 4, kNoId}};
  std::string bytes;
  const std::uint32_t version = 2;
  bytes.append(reinterpret_cast<const char*>(&version), sizeof version);
  for (const Entry& e : entries) {
    bytes.append(reinterpret_cast<const char*>(&e.tag), 2);
    bytes.append(reinterpret_cast<const char*>(&e.perm), 2);
    bytes.append(reinterpret_cast<const char*>(&e.id), 4);
  }
  return bytes;
}

std::string Attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
  return value;
}

// What a file is besides its contents.
struct Kept {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  std::string user_attribute;
  std::string acl;
  bool operator==(const Kept&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Kept& k) {
  return out << "uid " << k.uid << ", gid " << k.gid << ", mode " << std::oct << k.mode << std::dec << ", attribute \""
             << k.user_attribute << "\", ACL of " << k.acl.size() << " bytes";
}

Kept KeptOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  EXPECT_TRUE(S_ISREG(st.st_mode)) << path;
  return {st.st_uid, st.st_gid, st.st_mode & 07777, Attribute(path, kUserAttribute),
          Attribute(path, "system.posix_acl_access")};
}

// Whether the file system of the tests keeps user attributes and ACLs.
bool HasAttributes(const std::string& path) {
  return setxattr(path.c_str(), kUserAttribute, "x", 1, 0) == 0 &&
         setxattr(path.c_str(), "system.posix_acl_access", AccessAcl().data(), AccessAcl().size(), 0) == 0;
}

// Gives the file to another owner and group, mode 0664, an attribute and the ACL.
Kept GiveAway(const std::string& path) {
  EXPECT_EQ(chown(path.c_str(), kOwner, kGroup), 0);
  EXPECT_EQ(chmod(path.c_str(), 0664), 0);
  EXPECT_EQ(setxattr(path.c_str(), kUserAttribute, "Stammkunden", 11, 0), 0);
  const std::string acl = AccessAcl();
  EXPECT_EQ(setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
  return KeptOf(path);
}

// umask 022 for the length of a test, as most users have it.
class Umask022 {
 public:
  Umask022() : before_(umask(022)) {}
  ~Umask022() { umask(before_); }
  Umask022(const Umask022&) = delete;
  Umask022& operator=(const Umask022&) = delete;

 private:
  mode_t before_;
};

#define SKIP_UNLESS_ROOT_WITH_ATTRIBUTES(path)                                     \
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root"; \
  if (!HasAttributes(path)) GTEST_SKIP() << "the file system keeps no user attributes or ACLs"

TEST(RewritesKeepWhatTheFileWas, EveryRewriteOfTheProgram) {
  Umask022 umask_022;
  for (const rewrite_cases::Rewrite& rewrite : rewrite_cases::Rewrites()) {
    SCOPED_TRACE(rewrite.what);
    TestMachine m;
    rewrite.prepare(m);
    const std::string host = m.drive.HostPath(rewrite.target);
    SKIP_UNLESS_ROOT_WITH_ATTRIBUTES(host);
    Kept expected = GiveAway(host);
    const RunOutcome outcome = rewrite.run(m);
    ASSERT_TRUE(rewrite.rewritten(m)) << outcome;
    if (rewrite.target == kPasswordFileName) {
      // A secret stays its owner's: only the owner's bits, no ACL for others.
      expected.mode = 0600;
      expected.acl.clear();
    }
    EXPECT_EQ(KeptOf(host), expected);
  }
}

TEST(RewritesKeepWhatTheFileWas, RestoreOverAnExistingFile) {
  Umask022 umask_022;
  TempDrive drive("A");
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({address_files::Address({{kName, "Gesichert"}})}));
  SKIP_UNLESS_ROOT_WITH_ATTRIBUTES(drive.HostPath("PRIVAT.QMD"));
  ScriptedCommandIo backup;
  ASSERT_EQ(RunInterpreter({"/C", "backup C:\\*.qmd a:"}, drive.fs(), backup), 0) << backup.output;
  drive.WriteFile("PRIVAT.QMD", "seither geändert");
  const Kept expected = GiveAway(drive.HostPath("PRIVAT.QMD"));
  ScriptedCommandIo restore;
  ASSERT_EQ(RunInterpreter({"/C", "restore a: C:\\*.qmd"}, drive.fs(), restore), 0) << restore.output;
  EXPECT_NE(drive.ReadFile("PRIVAT.QMD"), "seither geändert");
  EXPECT_EQ(KeptOf(drive.HostPath("PRIVAT.QMD")), expected);
  // The archive written over an earlier one keeps what that one was, too.
  const std::string archive = drive.RootOf('A') + "/BACKUP.ZIP";
  const Kept archive_kept = GiveAway(archive);
  ASSERT_EQ(RunInterpreter({"/C", "backup C:\\*.qmd a:"}, drive.fs(), backup), 0) << backup.output;
  EXPECT_EQ(KeptOf(archive), archive_kept);
}

TEST(RewritesKeepWhatTheFileWas, TheTargetsOfBrevantoConvert) {
  Umask022 umask_022;
  TempDrive drive;
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({address_files::Address({{kName, "Roth"}})}));
  drive.WriteFile("alt.vcf", "alter Inhalt");
  drive.WriteFile("neu.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kühn;Ida;;;\r\nEND:VCARD\r\n");
  SKIP_UNLESS_ROOT_WITH_ATTRIBUTES(drive.HostPath("alt.vcf"));
  const Kept export_kept = GiveAway(drive.HostPath("alt.vcf"));
  const Kept import_kept = GiveAway(drive.HostPath("PRIVAT.QMD"));
  using convert_test::Convert;
  const auto exported = Convert({"export", drive.HostPath("PRIVAT.QMD"), "-o", drive.HostPath("alt.vcf")});
  EXPECT_EQ(exported.code, 0) << exported.errors;
  EXPECT_NE(drive.ReadFile("alt.vcf"), "alter Inhalt");
  EXPECT_EQ(KeptOf(drive.HostPath("alt.vcf")), export_kept);
  const auto imported = Convert({"import", drive.HostPath("neu.vcf"), drive.HostPath("PRIVAT.QMD")});
  EXPECT_EQ(imported.code, 0) << imported.errors;
  EXPECT_EQ(address_files::RecordsOf(drive.ReadFile("PRIVAT.QMD")).size(), 2u);
  EXPECT_EQ(KeptOf(drive.HostPath("PRIVAT.QMD")), import_kept);
}

TEST(RewritesKeepWhatTheFileWas, ThePdfOfBrevantoPrint) {
  Umask022 umask_022;
  TempDrive scratch;
  const std::string pdf = scratch.HostPath("liste.pdf");
  scratch.WriteFile("liste.pdf", "altes PDF");
  SKIP_UNLESS_ROOT_WITH_ATTRIBUTES(pdf);
  const Kept expected = GiveAway(pdf);
  std::string program = BREVANTO_PRINT_PROGRAM, option = "-o", output = pdf;
  std::vector<char*> argv{program.data(), option.data(), output.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  scratch.WriteFile("job.prn", "Albers\r\nBerg\r\n");
  const std::string job = scratch.HostPath("job.prn");
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, job.c_str(), O_RDONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(scratch.ReadFile("liste.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(KeptOf(pdf), expected);
}

// The ways of writing over a host file that the tests run as another user:
// the program's rewrite through its DOS file system, and the plain one of
// the companions. Each returns 0 or the code of its failure.
struct Writer {
  const char* what;
  std::function<int(TempDrive& drive, const std::string& name)> write;
};

std::vector<Writer> Writers() {
  return {
      {"the program's rewrite",
       [](TempDrive& drive, const std::string& name) {
         return SafeRewrite(drive.fs(), name, 4, [](RecordFile& work) { return work.Write("neu!") == dos::kOk; });
       }},
      {"a companion's write",
       [](TempDrive& drive, const std::string& name) { return ReplaceHostFile(drive.HostPath(name), "neu!", 0644); }},
  };
}

// Runs `body` in a child process as the colleague (uid and gid kColleague,
// also in group kGroup), and returns what it returned, or -1 when it could
// not become the colleague.
int AsTheColleague(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    const gid_t groups[] = {kGroup};
    if (setgroups(1, groups) != 0 || setresgid(kColleague, kColleague, kColleague) != 0 ||
        setresuid(kColleague, kColleague, kColleague) != 0)
      _exit(255);
    _exit(body() == 0 ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// A user who may not give files away writes over a file of someone else in
// a shared directory: the save goes through; the new file is the user's, and
// keeps the old mode and its attributes, and the old group where the user
// belongs to it, else it is in the user's own group.
TEST(RewritesKeepWhatTheFileWas, AsAUserWhoMayNotGiveFilesAway) {
  Umask022 umask_022;
  for (const Writer& writer : Writers()) {
    for (bool member : {true, false}) {
      SCOPED_TRACE(std::string(writer.what) + (member ? ", in the file's group" : ", not in the file's group"));
      TempDrive drive;
      const std::string host = drive.HostPath("GEMEINS.QMD");
      drive.WriteFile("GEMEINS.QMD", "alt!");
      SKIP_UNLESS_ROOT_WITH_ATTRIBUTES(host);
      Kept expected = GiveAway(host);
      // Whoever may write the file: its group, or everybody.
      ASSERT_EQ(chown(host.c_str(), kOwner, member ? kGroup : kOtherGroup), 0);
      ASSERT_EQ(chmod(host.c_str(), member ? 0664 : 0666), 0);
      expected = KeptOf(host);
      ASSERT_EQ(chmod(HostDirectoryOf(drive.root()).c_str(), 0755), 0);
      ASSERT_EQ(chmod(drive.root().c_str(), 0777), 0);
      const int result = AsTheColleague([&] { return writer.write(drive, "GEMEINS.QMD"); });
      if (result < 0) GTEST_SKIP() << "cannot become another user here";
      EXPECT_EQ(result, 0) << "the save went through";
      EXPECT_EQ(drive.ReadFile("GEMEINS.QMD"), "neu!");
      expected.uid = kColleague;
      expected.gid = member ? kGroup : kColleague;
      EXPECT_EQ(KeptOf(host), expected);
      EXPECT_EQ(drive.List(), std::vector<std::string>{"GEMEINS.QMD"});
    }
  }
}

}  // namespace

}  // namespace brevanto
