// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "password/password_file.h"
#include "support/temp_drive.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

namespace fs = std::filesystem;

// Checks how a password file is set up on a real directory: which input lines become a password,
// and what the installation creates, refuses or replaces. SetupPasswordFrom is tested on strings
// alone, while the InstallTest cases run InstallPasswordFile and then read the disk back through
// Contents, Takes and Names. They compare bytes, directory entries and permission bits as well as
// the reported outcome.
const DigestCost kCheap = DigestCost::Cheapest();

// A file that cannot be opened reads as an empty string, which the size check in Takes turns into
// false.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Asks for exactly one record, since the copy below has no bound of its own and a longer file
// would run past the array.
bool Takes(const fs::path& file, std::string_view typed_utf8) {
  std::string bytes = Contents(file);
  if (bytes.size() != static_cast<std::size_t>(kPasswordRecordSize)) return false;
  PasswordRecord record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  return RecordMatches(record, cp437(typed_utf8));
}

// Sorted because directory_iterator promises no order. Comparing the whole list also shows up a
// stray second file.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SetupPassword, OnlyWhatTheLoginCanTake) {
  struct Case {
    // A std::string rather than a C string, so that the line "a\0b" keeps its NUL and all 3 bytes.
    std::string line;
    std::string cp437;  // empty with a problem
    bool ok;
  };
  const Case cases[] = {
      {"geheim", "geheim", true},
      {"", "", true},
      {"12345678", "12345678", true},
      {"Zürich", cp437("Zürich"), true},
      {"ßÄÖÜ", cp437("ßÄÖÜ"), true},
      {"a~!{}", "a~!{}", true},
      {"123456789", "", false},
      {"a b", "", false},
      {" ab", "", false},
      {"ab ", "", false},
      {"€uro", "", false},
      {"tab\there", "", false},
      {"\x7f", "", false},
      {"\xff\xfe", "", false},
      {"\xc3", "", false},
      {std::string("a\0b", 3), "", false},
      {"\u00a0", "", false},
      {"äöüäöüäöü", "", false},
  };
  for (const auto& c : cases) {
    SetupPassword password = SetupPasswordFrom(c.line);
    // Acceptance is read from the problem text, not from cp437, because an empty line is a valid
    // password and leaves cp437 empty too.
    EXPECT_EQ(password.problem.empty(), c.ok) << c.line << ": " << password.problem;
    EXPECT_EQ(password.cp437, c.cp437) << c.line;
  }
  EXPECT_NE(SetupPasswordFrom("a b").problem.find("Leerzeichen"), std::string::npos);
  EXPECT_NE(SetupPasswordFrom("123456789").problem.find("8 Zeichen"), std::string::npos);
}

// GoogleTest builds a new fixture for each test, so no test sees another's files. The drive must
// stay declared before root, which is initialised from it.
struct InstallTest : ::testing::Test {
  TempDrive drive;
  fs::path root{drive.root()};
};

TEST_F(InstallTest, MakesTheDirectoryAndAnOwnerOnlyDigestFile) {
  // Neither "neu" nor "arbeit" exists yet, so two levels have to be made.
  fs::path dir = root / "neu" / "arbeit";
  SetupOutcome outcome = InstallPasswordFile(dir.string(), "Geheim", false, kCheap);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  fs::path file = dir / "BREVANTO.CFG";
  EXPECT_NE(outcome.message.find(file.string()), std::string::npos) << outcome.message;
  EXPECT_EQ(Names(dir), std::vector<std::string>{"BREVANTO.CFG"});
  EXPECT_EQ(static_cast<std::uint8_t>(Contents(file)[0]), kDigestMarker);
  EXPECT_TRUE(Takes(file, "GEHEIM"));
  EXPECT_TRUE(Takes(file, "geheim"));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
  // owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(RefusalToReplace(dir.string()).has_value());
}

TEST_F(InstallTest, AnExistingFileInAnyCaseIsRefusedAndStays) {
  fs::path file = root / "brevanto.cfg";
  // The temporary stream closes at the end of the statement, so all 256 bytes are written before
  // anything reads the file.
  std::ofstream(file, std::ios::binary) << std::string(256, '\0');
  fs::permissions(file, fs::perms(0644));
  std::optional<std::string> refusal = RefusalToReplace(root.string());
  ASSERT_TRUE(refusal.has_value());
  EXPECT_NE(refusal->find(file.string()), std::string::npos) << *refusal;
  EXPECT_NE(refusal->find("--force"), std::string::npos) << *refusal;

  SetupOutcome outcome = InstallPasswordFile(root.string(), "neu", false, kCheap);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(Contents(file), std::string(256, '\0'));
  // A case-sensitive host could hold BREVANTO.CFG beside the lower-case file, so the list must
  // still have the one name.
  EXPECT_EQ(Names(root), std::vector<std::string>{"brevanto.cfg"});
}

TEST_F(InstallTest, ReplaceWritesOverTheExistingFileUnderItsName) {
  fs::path file = root / "brevanto.cfg";
  std::ofstream(file, std::ios::binary) << std::string(256, '\0');
  // Starts from a mode others can read, so that 0600 at the end proves the replacement narrowed
  // it.
  fs::permissions(file, fs::perms(0644));
  SetupOutcome outcome = InstallPasswordFile(root.string(), "neu", true, kCheap);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(Names(root), std::vector<std::string>{"brevanto.cfg"});
  EXPECT_TRUE(Takes(file, "NEU"));
  EXPECT_FALSE(Takes(file, ""));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(InstallTest, NoDirectoryNoFile) {
  fs::path not_a_directory = root / "datei";
  std::ofstream(not_a_directory) << "x";
  // Replacing is allowed here, so the refusal can only come from the path being a plain file.
  SetupOutcome outcome = InstallPasswordFile(not_a_directory.string(), "neu", true, kCheap);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.message.empty());
  EXPECT_EQ(Contents(not_a_directory), "x");
}

}  // namespace

}  // namespace brevanto
