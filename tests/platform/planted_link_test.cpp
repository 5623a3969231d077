// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that rewrites a file, run by a user while a hostile neighbour
// has planted something under the names the rewrite works with: the link is
// never followed, never moved over the file, and the file stays as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "addresses/address_test_files.h"
#include "notepad/notepad.h"
#include "password/password_fixture.h"
#include "platform/rewrite_cases.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

using rewrite_cases::NotepadBytes;
using rewrite_cases::Rewrite;
using rewrite_cases::Rewrites;

constexpr std::string_view kForeignBytes = "Daten eines anderen, die niemand anfassen darf";

bool IsLink(const std::string& host) {
  struct stat st {};
  return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsRegularFile(const std::string& host) {
  struct stat st {};
  return lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string& host) {
  struct stat st {};
  return lstat(host.c_str(), &st) == 0;
}

// What a neighbour puts under a name, and how to tell afterwards that it was
// neither followed nor replaced.
struct Plant {
  const char* what;
  std::function<void(TestMachine&, const std::string& host)> put;
  std::function<void(TestMachine&, const std::string& host)> expect_untouched;
};

std::vector<Plant> Plants() {
  return {
      {"a link to a file of someone else",
       [](TestMachine& m, const std::string& host) {
         m.drive.WriteFile("../FREMD.TXT", kForeignBytes);
         ASSERT_EQ(symlink(m.drive.HostPath("../FREMD.TXT").c_str(), host.c_str()), 0);
       },
       [](TestMachine& m, const std::string& host) {
         EXPECT_TRUE(IsLink(host));
         EXPECT_EQ(m.drive.ReadFile("../FREMD.TXT"), kForeignBytes);
       }},
      {"a link to where a file could be made",
       [](TestMachine& m, const std::string& host) {
         ASSERT_EQ(symlink(m.drive.HostPath("../NEU.TXT").c_str(), host.c_str()), 0);
       },
       [](TestMachine& m, const std::string& host) {
         EXPECT_TRUE(IsLink(host));
         EXPECT_FALSE(Exists(m.drive.HostPath("../NEU.TXT")));
       }},
      {"a directory", [](TestMachine&, const std::string& host) { ASSERT_EQ(mkdir(host.c_str(), 0700), 0); },
       [](TestMachine&, const std::string& host) {
         struct stat st {};
         EXPECT_TRUE(lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
       }},
  };
}

// The rewrite is refused with the DOS error report (code 5 unless told), and
// the file is the regular file it was, with its old bytes.
void ExpectRefused(TestMachine& m, const Rewrite& rewrite, const RunOutcome& outcome, const std::string& before,
                   const char* told = "Zugriff verwehrt") {
  EXPECT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_NE(m.Screen().find("Dos-Fehler"), std::string::npos) << outcome;
  EXPECT_NE(m.Screen().find(told), std::string::npos) << outcome;
  EXPECT_TRUE(IsRegularFile(m.drive.HostPath(rewrite.target)));
  EXPECT_EQ(m.drive.ReadFile(rewrite.target), before);
}

TEST(PlantedLinks, NoRewriteFollowsOrMovesWhatStandsUnderItsWorkFileName) {
  for (const Rewrite& rewrite : Rewrites()) {
    for (const std::string& work : rewrite.work_names) {
      for (const Plant& plant : Plants()) {
        SCOPED_TRACE(std::string(rewrite.what) + ", " + plant.what + " as " + work);
        TestMachine m;
        rewrite.prepare(m);
        const std::string before = m.drive.ReadFile(rewrite.target);
        const std::string host = m.drive.HostPath(work);
        plant.put(m, host);
        std::vector<std::string> names = m.drive.List();
        ExpectRefused(m, rewrite, rewrite.run(m), before);
        plant.expect_untouched(m, host);
        EXPECT_EQ(m.drive.List(), names) << "nothing made, nothing removed";
      }
    }
  }
}

// A user and a group the tests run as no one (the tests run as root, who may
// give files away).
constexpr uid_t kOtherUser = 4711;
constexpr gid_t kOtherGroup = 4712;

// A link in place of the file, as someone put it there, leading to
// `elsewhere` (a host path) where the file's old bytes are now.
struct LinkInPlace {
  const char* what;
  std::function<void(const std::string& host, const std::string& elsewhere)> put;
};

std::vector<LinkInPlace> LinksNeverFollowed() {
  return {
      {"a link of another user to a file of the user",
       [](const std::string& host, const std::string& elsewhere) {
         ASSERT_EQ(symlink(elsewhere.c_str(), host.c_str()), 0);
         ASSERT_EQ(lchown(host.c_str(), kOtherUser, kOtherGroup), 0);
       }},
      {"a link of the user to a file of another user",
       [](const std::string& host, const std::string& elsewhere) {
         ASSERT_EQ(chown(elsewhere.c_str(), kOtherUser, kOtherGroup), 0);
         ASSERT_EQ(symlink(elsewhere.c_str(), host.c_str()), 0);
       }},
      {"a link of the user to a link of the user to the file",
       [](const std::string& host, const std::string& elsewhere) {
         const std::string between = elsewhere + ".VERWEIS";
         ASSERT_EQ(symlink(elsewhere.c_str(), between.c_str()), 0);
         ASSERT_EQ(symlink(between.c_str(), host.c_str()), 0);
       }},
  };
}

// The old file moved to ../WOANDERS, outside drive C:, for a link to stand
// in its place.
struct MovedFile {
  std::string host;       // the file's name on drive C:, for the link
  std::string elsewhere;  // where the file is now
};

MovedFile MoveAway(TestMachine& m, const Rewrite& rewrite) {
  MovedFile moved{m.drive.HostPath(rewrite.target), m.drive.HostPath("../WOANDERS")};
  EXPECT_EQ(rename(moved.host.c_str(), moved.elsewhere.c_str()), 0);
  return moved;
}

// The rewrite is refused with "Zugriff verwehrt": the link stays a link,
// what it leads to keeps its bytes, and no work file stays anywhere.
void ExpectLinkRefused(TestMachine& m, const Rewrite& rewrite, const MovedFile& moved, const std::string& before) {
  std::vector<std::string> names = m.drive.List(), beside = m.drive.List("..");
  const RunOutcome outcome = rewrite.run(m);
  EXPECT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_NE(m.Screen().find("Zugriff verwehrt"), std::string::npos) << outcome;
  EXPECT_TRUE(IsLink(moved.host));
  EXPECT_EQ(m.drive.ReadFile("../WOANDERS"), before);
  EXPECT_EQ(m.drive.List(), names) << "the work file is gone again";
  EXPECT_EQ(m.drive.List(".."), beside) << "nothing is made beside what the link leads to";
}

// A file that is itself a link is not replaced by the rewrite's new file, nor
// is what it leads to rewritten, unless the user made the link to a file of
// the user's own for a rewrite that follows such a link (the address file,
// the notepad page): a planted link would take the new contents out of their
// owner's hands, and the link would silently stop leading where it led.
TEST(PlantedLinks, NoRewriteReplacesOrFollowsALinkThatIsNotTheUsersOwn) {
  for (const Rewrite& rewrite : Rewrites()) {
    std::vector<LinkInPlace> links = LinksNeverFollowed();
    if (!rewrite.follows_own_link)
      links.push_back({"a link of the user to a file of the user", [](const std::string& host, const std::string& to) {
                         ASSERT_EQ(symlink(to.c_str(), host.c_str()), 0);
                       }});
    for (const LinkInPlace& link : links) {
      SCOPED_TRACE(std::string(rewrite.what) + ", " + link.what);
      TestMachine m;
      rewrite.prepare(m);
      const std::string before = m.drive.ReadFile(rewrite.target);
      const MovedFile moved = MoveAway(m, rewrite);
      link.put(moved.host, moved.elsewhere);
      ExpectLinkRefused(m, rewrite, moved, before);
    }
  }
}

// A link of the user's that leads nowhere, or to a directory, leads to no
// file to rewrite.
TEST(PlantedLinks, AnOwnLinkToNoFileIsRefused) {
  for (const Rewrite& rewrite : Rewrites()) {
    if (!rewrite.follows_own_link) continue;
    for (bool directory : {false, true}) {
      SCOPED_TRACE(std::string(rewrite.what) + (directory ? ", a link to a directory" : ", a dangling link"));
      TestMachine m;
      rewrite.prepare(m);
      const std::string host = m.drive.HostPath(rewrite.target);
      const std::string elsewhere = m.drive.HostPath("../NIRGENDS");
      ASSERT_EQ(unlink(host.c_str()), 0);
      if (directory) {
        ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
      }
      ASSERT_EQ(symlink(elsewhere.c_str(), host.c_str()), 0);
      std::vector<std::string> beside = m.drive.List("..");
      rewrite.run(m);
      EXPECT_TRUE(IsLink(host));
      EXPECT_EQ(Exists(elsewhere), directory);
      EXPECT_EQ(m.drive.List(".."), beside);
    }
  }
}

// The notepad's page is not lost with a refused save: after the report the
// window is back with the typed page.
TEST(PlantedLinks, ARefusedNotepadSaveKeepsTheTypedPage) {
  TestMachine m;
  m.drive.WriteFile("../WOANDERS", NotepadBytes("alt"));
  const std::string host = m.drive.HostPath("NOTIZ.BLK");
  ASSERT_EQ(symlink(m.drive.HostPath("../WOANDERS").c_str(), host.c_str()), 0);
  ASSERT_EQ(lchown(host.c_str(), kOtherUser, kOtherGroup), 0);
  m.keys.Type("neu").Press({"Esc", "Esc"});
  const RunOutcome outcome = m.Run([&] { Notepad(m.platform, "C:\\"); });
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(35, 2, 12), " NOTIZBLOCK ") << outcome;
  EXPECT_EQ(m.Text(15, 3, 3), "neu") << outcome;
  EXPECT_EQ(m.drive.ReadFile("../WOANDERS"), NotepadBytes("alt"));
  EXPECT_TRUE(IsLink(host));
}

// A link the user made to the address file or to the notepad page, leading
// to a file of the user's own in another directory: the rewrite follows it.
// The file it leads to is rewritten in its own directory and keeps its mode
// and group; the link stays the very link it was, and no work file stays on
// either side.
TEST(UsersOwnLinks, TheAddressFileAndTheNotepadPageAreRewrittenWhereTheLinkLeads) {
  for (const Rewrite& rewrite : Rewrites()) {
    if (!rewrite.follows_own_link) continue;
    for (bool relative : {false, true}) {
      SCOPED_TRACE(std::string(rewrite.what) + (relative ? ", a relative link" : ", an absolute link"));
      TestMachine m;
      rewrite.prepare(m);
      const MovedFile moved = MoveAway(m, rewrite);
      ASSERT_EQ(chown(moved.elsewhere.c_str(), getuid(), kOtherGroup), 0);
      ASSERT_EQ(chmod(moved.elsewhere.c_str(), 0664), 0);
      const std::string leads_to = relative ? "../WOANDERS" : moved.elsewhere;
      ASSERT_EQ(symlink(leads_to.c_str(), moved.host.c_str()), 0);
      std::vector<std::string> names = m.drive.List(), beside = m.drive.List("..");
      const RunOutcome outcome = rewrite.run(m);
      EXPECT_EQ(m.Screen().find("Dos-Fehler"), std::string::npos) << outcome;
      EXPECT_TRUE(rewrite.rewritten(m));
      ASSERT_TRUE(IsLink(moved.host));
      std::string target(256, '\0');
      target.resize(static_cast<std::size_t>(readlink(moved.host.c_str(), target.data(), target.size())));
      EXPECT_EQ(target, leads_to);
      struct stat st {};
      ASSERT_EQ(lstat(moved.elsewhere.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_mode & 07777, 0664u);
      EXPECT_EQ(st.st_gid, kOtherGroup);
      EXPECT_EQ(m.drive.List(), names);
      EXPECT_EQ(m.drive.List(".."), beside);
    }
  }
}

// A run killed in the middle of a rewrite leaves its work file behind. It is
// no data: the next rewrite of the same file removes it and writes its own.
TEST(LeftoverWorkFiles, TheNextRewriteRemovesThemAndWritesTheNewContents) {
  for (const Rewrite& rewrite : Rewrites()) {
    for (const std::string& work : rewrite.work_names) {
      SCOPED_TRACE(std::string(rewrite.what) + ", " + work);
      TestMachine m;
      rewrite.prepare(m);
      std::vector<std::string> names = m.drive.List();
      m.drive.WriteFile(work, "Reste eines abgebrochenen Laufs");
      const RunOutcome outcome = rewrite.run(m);
      EXPECT_EQ(m.Screen().find("Dos-Fehler"), std::string::npos) << outcome;
      EXPECT_TRUE(rewrite.rewritten(m));
      EXPECT_TRUE(IsRegularFile(m.drive.HostPath(rewrite.target)));
      EXPECT_EQ(m.drive.List(), names) << "the leftover is gone";
    }
  }
}

// A program holds its work file locked while it writes it: a second program
// rewriting a file of the same directory (the sort's work file is one for all
// of them) does not take it for a leftover and is refused instead.
TEST(LeftoverWorkFiles, AWorkFileAnotherProgramIsWritingIsLeftAlone) {
  for (const Rewrite& rewrite : Rewrites()) {
    for (const std::string& work : rewrite.work_names) {
      SCOPED_TRACE(std::string(rewrite.what) + ", " + work);
      TestMachine m;
      rewrite.prepare(m);
      const std::string before = m.drive.ReadFile(rewrite.target);
      m.drive.WriteFile(work, "halb geschrieben");
      const int other = open(m.drive.HostPath(work).c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(other, 0);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
      ExpectRefused(m, rewrite, rewrite.run(m), before, "Sharing-Verletzung");
      EXPECT_EQ(m.drive.ReadFile(work), "halb geschrieben");
      close(other);
      // Once the other program is gone, the same command goes through.
      TestMachine again;
      rewrite.prepare(again);
      again.drive.WriteFile(work, "halb geschrieben");
      rewrite.run(again);
      EXPECT_TRUE(rewrite.rewritten(again));
    }
  }
}

// Start-up never looks at work files: one left behind changes nothing of what
// the user sees, and stays for the rewrite that will replace it.
TEST(LeftoverWorkFiles, StartUpLeavesThemAndShowsWhatItAlwaysShows) {
  const std::vector<std::string> leftovers = {"SORT.DAT", "KUNDEN.BAK", "KUNDEN.$$$", "NOTIZ.$$$", "BREVANTO.$$$"};
  TestMachine plain, left;
  for (TestMachine* m : {&plain, &left}) {
    m->drive.WriteFile("KUNDEN.QMD", FileOf({"Zander", "Albers"}));
    m->drive.WriteFile("NOTIZ.BLK", NotepadBytes("alt"));
    m->drive.WriteFile(kPasswordFileName, PlainPasswordFile("alt"));
    m->keys.PressFirst({"alt", "Return"});
  }
  for (const std::string& name : leftovers) left.drive.WriteFile(name, "Reste");
  const RunOutcome plain_outcome = plain.StartAtLogin({"KUNDEN.QMD"});
  const RunOutcome left_outcome = left.StartAtLogin({"KUNDEN.QMD"});
  EXPECT_TRUE(plain_outcome.waiting_for_key) << plain_outcome;
  EXPECT_EQ(left_outcome.waiting_for_key, plain_outcome.waiting_for_key);
  EXPECT_EQ(left.Screen(), plain.Screen());
  for (const std::string& name : leftovers) EXPECT_EQ(left.drive.ReadFile(name), "Reste") << name;
  EXPECT_EQ(left.drive.ReadFile("KUNDEN.QMD"), plain.drive.ReadFile("KUNDEN.QMD"));
}

}  // namespace

}  // namespace brevanto
