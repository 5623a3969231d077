// SPDX-License-Identifier: GPL-3.0-or-later
// Where brevanto starts: the directory with the password file.
#include "host/working_directory.h"
#include "support/host_files_for_tests.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace brevanto {

namespace {

namespace fs = std::filesystem;

// Checks how a start directory is picked from an explicit one, the current one and a default one,
// and how the hint and the default path are built. The fixture makes a fresh scratch tree with
// four empty subdirectories for each test, and the tests then drop files named like the password
// file into them. Within a test these files pile up, so later checks depend on what earlier steps
// created.
class WorkingDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"here", "brevanto", "named", "empty"}) fs::create_directory(root / dir);
  }
  std::string Dir(const char* name) const { return (root / name).string(); }
  // Only the name matters to these tests, so the content is a single byte. The temporary stream
  // closes at the end of the statement, so the file is on disk before the next call looks for it.
  // The subdirectory must already exist, as a failed open goes unreported.
  void PasswordFileIn(const char* dir, const char* name = "BREVANTO.CFG") const {
    std::ofstream(root / dir / name) << "x";
  }
  // Must stay declared before root: members are initialised in declaration order, and root reads
  // scratch.path.
  const TempDir scratch{"brevanto-workdir"};
  const fs::path root = scratch.path;
};

TEST_F(WorkingDirectoryTest, ThePasswordFileDecidesWhereTheProgramStarts) {
  // Nowhere a password file: the current directory, both looked at.
  WorkingDirectoryChoice none = ChooseWorkingDirectory(std::nullopt, Dir("here"), Dir("brevanto"));
  EXPECT_EQ(none.directory, Dir("here"));
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.looked_at, (std::vector<std::string>{Dir("here"), Dir("brevanto")}));

  // Only the default working directory holds one: started there.
  PasswordFileIn("brevanto");
  WorkingDirectoryChoice moved = ChooseWorkingDirectory(std::nullopt, Dir("here"), Dir("brevanto"));
  EXPECT_EQ(moved.directory, Dir("brevanto"));
  EXPECT_TRUE(moved.found);

  // The current directory's own comes first, in any case of its name.
  PasswordFileIn("here", "brevanto.cfg");
  // Both directories hold a file by now, so this checks the precedence as well as the lower-case
  // name.
  EXPECT_EQ(ChooseWorkingDirectory(std::nullopt, Dir("here"), Dir("brevanto")).directory, Dir("here"));

  // --dir is taken as it is, even without a password file.
  WorkingDirectoryChoice named = ChooseWorkingDirectory(Dir("empty"), Dir("here"), Dir("brevanto"));
  EXPECT_EQ(named.directory, Dir("empty"));
  EXPECT_FALSE(named.found);
  // The other two directories hold password files at this point, yet only the named one is listed
  // as looked at.
  EXPECT_EQ(named.looked_at, std::vector<std::string>{Dir("empty")});
}

TEST_F(WorkingDirectoryTest, TheHintSaysWhereItLookedAndWhatToRun) {
  WorkingDirectoryChoice none = ChooseWorkingDirectory(std::nullopt, Dir("here"), Dir("brevanto"));
  const std::string hint = NoPasswordFileHint(none, Dir("brevanto"));
  EXPECT_NE(hint.find("gefunden in: " + Dir("here") + ", " + Dir("brevanto") + "."), std::string::npos) << hint;
  EXPECT_NE(hint.find("brevanto-setup (richtet " + Dir("brevanto") + " ein)"), std::string::npos) << hint;
  EXPECT_NE(hint.find("brevanto --dir VERZEICHNIS"), std::string::npos) << hint;
  // The directory name carries a raw escape sequence that would clear the screen if printed; the
  // hint must not pass the ESC byte on.
  WorkingDirectoryChoice odd{"/tmp/a\x1b[2Jb", {"/tmp/a\x1b[2Jb"}, false};
  EXPECT_EQ(NoPasswordFileHint(odd, "").find('\x1b'), std::string::npos);
}

TEST_F(WorkingDirectoryTest, AnyEntryNamedLikeThePasswordFileInAListableDirectoryCounts) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool holds;
  };
  // The last two rows show that the entry's name decides, not its type or target: a check that
  // followed the dangling link would find nothing.
  const std::vector<Case> cases = {
      {"nothing", [](const fs::path&) {}, false},
      {"the name brevanto-setup writes", [](const fs::path& dir) { std::ofstream(dir / "BREVANTO.CFG") << "x"; }, true},
      {"another case of the name", [](const fs::path& dir) { std::ofstream(dir / "Brevanto.Cfg") << "x"; }, true},
      {"a longer name", [](const fs::path& dir) { std::ofstream(dir / "BREVANTO.CFG.BAK") << "x"; }, false},
      {"a directory under the name", [](const fs::path& dir) { fs::create_directory(dir / "BREVANTO.CFG"); }, true},
      {"a link that leads nowhere",
       [](const fs::path& dir) { fs::create_symlink(dir / "fehlt", dir / "BREVANTO.CFG"); }, true},
  };
  int number = 0;
  for (const Case& c : cases) {
    // Each row gets its own directory, case1, case2 and so on, so no entry from one row can
    // satisfy the next.
    const fs::path dir = root / ("case" + std::to_string(++number));
    fs::create_directory(dir);
    c.make(dir);
    EXPECT_EQ(HoldsPasswordFile(dir.string()), c.holds) << c.what;
  }
  EXPECT_FALSE(HoldsPasswordFile(Dir("missing")));
  PasswordFileIn("here");
  EXPECT_FALSE(HoldsPasswordFile(Dir("here") + "/BREVANTO.CFG")) << "a file is no directory";
  // Root bypasses the permission bits and could still list the directory, so the check only holds
  // for other users.
  if (geteuid() != 0) {
    // A directory that may be searched but not listed holds none, even under the exact name.
    fs::permissions(root / "here", fs::perms::owner_exec);
    EXPECT_FALSE(HoldsPasswordFile(Dir("here")));
    // Gives the owner read and write access back, without which the directory could not be listed
    // or its file deleted afterwards.
    fs::permissions(root / "here", fs::perms::owner_all);
  }
}

TEST(DefaultWorkingDirectory, BrevantoDirElseBrevantoInTheHomeDirectory) {
  const char* home = std::getenv("HOME");
  // Copied because the setenv below may invalidate the string getenv returned; later the pointer
  // only tells whether HOME was set at all.
  const std::string home_before = home != nullptr ? home : "";
  setenv("HOME", "/home/anna", 1);
  unsetenv("BREVANTO_DIR");
  EXPECT_EQ(DefaultWorkingDirectory(), "/home/anna/brevanto");
  setenv("BREVANTO_DIR", "/srv/adressen", 1);
  EXPECT_EQ(DefaultWorkingDirectory(), "/srv/adressen");
  // Set but empty counts as not set, so the path under HOME is used again.
  setenv("BREVANTO_DIR", "", 1);
  EXPECT_EQ(DefaultWorkingDirectory(), "/home/anna/brevanto");
  unsetenv("BREVANTO_DIR");
  if (home != nullptr) setenv("HOME", home_before.c_str(), 1);
  else unsetenv("HOME");
}

}  // namespace

}  // namespace brevanto
