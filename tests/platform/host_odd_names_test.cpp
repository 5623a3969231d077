// Host entries with names DOS has no place for, through the listing, the path
// resolver and the file operations: every listed name reaches its own entry and
// keeps reaching it while other entries come and go, and no path, however it
// is written, reaches anything outside the drive's root.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "platform/dos_error.h"
#include "platform/host_file_system.h"
#include "support/temp_drive.h"

namespace {

std::string ReadAll(DosFileSystem& fs, std::string_view path) {
  std::unique_ptr<DosFile> file;
  if (int code = fs.Open(path, OpenMode::kRead, file)) return "error " + std::to_string(code);
  std::string bytes(1000, '\0');
  std::size_t count = 0;
  file->Read(bytes.data(), bytes.size(), count);
  bytes.resize(count);
  return bytes;
}

// The DOS names of the files of a directory (CP437).
std::vector<std::string> Names(DosFileSystem& fs, std::string_view pattern = "*.*") {
  std::vector<std::string> names;
  DirectorySearch search = fs.Find(pattern, kAttrAnyFile);
  DosDirEntry entry;
  while (search.Next(entry) == dos::kOk)
    if (!(entry.attributes & kAttrDirectory)) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

struct HostOddNames : ::testing::Test {
  TempDrive drive;
  HostFileSystem& fs = drive.fs();
};

// An alias given once stays with its host entry for as long as the program
// runs: a file deleted or renamed beside it does not pass its alias on, so a
// name the program holds (the open address file) never comes to mean another file.
TEST_F(HostOddNames, AnAliasStaysWithItsEntryWhileOthersGo) {
  for (const char* name : {"kunden alt.qmd", "kunden mitte.qmd", "kunden neu.qmd", "a.qmd", "A.QMD"})
    drive.WriteFile(name, name);
  EXPECT_EQ(Names(fs), (std::vector<std::string>{"A.QMD", "A~1.QMD", "KUNDEN~1.QMD", "KUNDEN~2.QMD", "KUNDEN~3.QMD"}));
  EXPECT_EQ(ReadAll(fs, "KUNDEN~2.QMD"), "kunden mitte.qmd");
  EXPECT_EQ(ReadAll(fs, "A~1.QMD"), "a.qmd");

  ASSERT_EQ(fs.Erase("KUNDEN~1.QMD"), dos::kOk);
  ASSERT_EQ(fs.Erase("A.QMD"), dos::kOk);
  EXPECT_EQ(ReadAll(fs, "KUNDEN~2.QMD"), "kunden mitte.qmd");
  EXPECT_EQ(ReadAll(fs, "KUNDEN~3.QMD"), "kunden neu.qmd");
  EXPECT_EQ(ReadAll(fs, "A~1.QMD"), "a.qmd");
  ASSERT_EQ(fs.Rename("KUNDEN~2.QMD", "MITTE.QMD"), dos::kOk);
  EXPECT_EQ(ReadAll(fs, "KUNDEN~3.QMD"), "kunden neu.qmd");
  EXPECT_EQ(Names(fs), (std::vector<std::string>{"A~1.QMD", "KUNDEN~3.QMD", "MITTE.QMD"}));
  // A name that is gone names nothing until a file of that name is made.
  EXPECT_EQ(ReadAll(fs, "KUNDEN~1.QMD"), "error " + std::to_string(dos::kFileNotFound));
  EXPECT_EQ(ReadAll(fs, "A.QMD"), "error " + std::to_string(dos::kFileNotFound));

  // A directory of another HostFileSystem, which has given nothing yet, is
  // named from the host names alone, as at every start.
  HostDriveConfig config;
  config.roots[2] = drive.root();
  config.start_directory = drive.root();
  HostFileSystem fresh(config);
  EXPECT_EQ(Names(fresh), (std::vector<std::string>{"A.QMD", "KUNDEN~1.QMD", "MITTE.QMD"}));
}

}  // namespace
