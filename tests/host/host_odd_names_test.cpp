// SPDX-License-Identifier: GPL-3.0-or-later
// Host entries with names DOS has no place for, through the listing, the path
// resolver and the file operations: every listed name reaches its own entry and
// keeps reaching it while other entries come and go, and no path, however it
// is written, reaches anything outside the drive's root.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/host_file_system.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "support/dos_file_text.h"
#include "support/temp_drive.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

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

// Names a Linux directory can hold and DOS cannot: characters without a CP437
// form, bytes that are not UTF-8, blanks, dots only, many dots, very long names,
// names that differ only in case or whose alias a real name already has, control
// characters, DOS's wildcards and separators, names that look like aliases.
const std::vector<std::string> kOddNames = {
    "日本.txt",
    "\xff\xfe.qmd",
    "my file.qmd",
    "...",
    "..x",
    "a.b.c.qmd",
    std::string(250, 'L') + ".qmd",
    "A~1",
    "~1",
    "~1.qmd",
    "abcdefghij.qmd",
    "ABCDEF~1.QMD",
    "tab\there.qmd",
    "new\nline.qmd",
    "back\\slash.qmd",
    "x:y.qmd",
    "Ä.qmd",
    "a\xcc\x88.qmd",
    "\x01.qmd",
    "\x7f",
    "readme.TXT",
    "README.txt",
    "ReadMe.txt",
    "README.TXT",
    "star*.qmd",
    "q?.qmd",
    "  lead.qmd",
    "trail .qmd",
    "trail.qmd ",
    ".qmd",
    "x.",
    "CON",
    "nul.qmd",
    "\xc3\x28.qmd",
    "\xed\xa0\x80.qmd",
    "\xf4\x90\x80\x80.qmd",
    "\xc0\xaf.qmd",
};

TEST_F(HostOddNames, EveryOddNameIsListedOnceAndReachesItsOwnEntry) {
  for (const auto& name : kOddNames) drive.WriteFile(name, "<" + name + ">");
  const std::vector<std::string> listed = Names(fs);
  ASSERT_EQ(listed.size(), kOddNames.size());
  std::set<std::string> contents;
  for (const auto& dos : listed) {
    SCOPED_TRACE(Utf8FromCp437(dos));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).count(dos), 1u);
    // An 8.3 name of characters DOS allows.
    const std::size_t dot = dos.find('.');
    EXPECT_LE(dot == std::string::npos ? dos.size() : dot, 8u);
    EXPECT_LE(dot == std::string::npos ? 0 : dos.size() - dot - 1, 3u);
    for (char c : dos) EXPECT_TRUE(c == '.' || IsDosNameChar(static_cast<unsigned char>(c))) << int(c);
    EXPECT_EQ(CanonicalDosName(dos), dos);
    const std::string read = ReadAll(fs, dos);
    EXPECT_EQ(read.front(), '<');
    contents.insert(read);
  }
  EXPECT_EQ(contents.size(), kOddNames.size());  // each name its own entry

  // Each copied under a new name, then renamed, then erased, by its DOS name.
  int n = 0;
  for (const auto& dos : listed) {
    SCOPED_TRACE(Utf8FromCp437(dos));
    const std::string original = ReadAll(fs, dos);
    const std::string copy = "COPY" + std::to_string(n) + ".TMP", moved = "MOVED" + std::to_string(n++) + ".TMP";
    std::unique_ptr<DosFile> from, to;
    ASSERT_EQ(fs.Open(dos, OpenMode::kRead, from), dos::kOk);
    ASSERT_EQ(fs.Create(copy, to), dos::kOk);
    std::size_t count = 0;
    ASSERT_EQ(to->Write(original.data(), original.size(), count), dos::kOk);
    EXPECT_EQ(from->Close(), dos::kOk);
    EXPECT_EQ(to->Close(), dos::kOk);
    EXPECT_EQ(drive.ReadFile(copy), original);
    ASSERT_EQ(fs.Rename(dos, moved), dos::kOk);
    EXPECT_EQ(drive.ReadFile(moved), original);
    ASSERT_EQ(fs.Erase(moved), dos::kOk);
    ASSERT_EQ(fs.Erase(copy), dos::kOk);
  }
  EXPECT_TRUE(drive.List().empty());
}

// The host tree outside drive C:'s root, as path and contents.
std::map<std::string, std::string> Outside(const std::string& base, const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
    const std::string path = entry.path().string();
    if (path == root || path.rfind(root + "/", 0) == 0) continue;
    tree[path] = entry.is_regular_file() ? std::to_string(entry.file_size()) : "dir";
  }
  return tree;
}

// Paths as a user may type them into a name dialog: parents and dots above the
// root, both separators, drive prefixes, blanks, wildcards, names of hundreds of
// characters and paths of thousands.
std::string RandomTypedPath(std::mt19937& rng) {
  static const std::vector<std::string> kPieces = {
      "..",          ".",    "\\",     "/",     "C:",
      "c:",          "D:",   ":",      "X",     "NEU.QMD",
      "....",        "..X",  " ",      "\\\\",  "~1",
      "*",           "?",    "SUB",    "ETC",   "PASSWD",
      "OUTSIDE.TXT", ". .",  ".. ",    "A.B.C", std::string(300, 'N'),
      "\xff",        "\x01", "..\\..",
  };
  std::string path;
  const int pieces = 1 + std::uniform_int_distribution<int>(0, 11)(rng);
  for (int i = 0; i < pieces; ++i)
    path += kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(rng)];
  if (std::uniform_int_distribution<int>(0, 19)(rng) == 0)
    for (int i = 0; i < 2000; ++i) path += "..\\";
  return path;
}

TEST_F(HostOddNames, TypedPathsNeverReachOutsideTheDriveRoot) {
  const std::string base = drive.HostPath("..");
  drive.WriteFile("../OUTSIDE.TXT", "keep me");
  drive.WriteFile("../outside.txt", "keep me too");
  drive.MakeDir("../etc");
  drive.WriteFile("../etc/passwd", "root");
  drive.MakeDir("SUB");
  const auto before = Outside(base, drive.root());
  std::mt19937 rng(4);
  for (int round = 0; round < 1500; ++round) {
    const std::string path = RandomTypedPath(rng);
    SCOPED_TRACE(path.substr(0, 200));
    std::unique_ptr<DosFile> file;
    drive.WriteFile("SEED.TXT", "s");
    // What each call answers does not matter here, only where it reaches.
    switch (round % 10) {
      case 0:
        if (fs.Open(path, OpenMode::kReadWrite, file) == dos::kOk) (void)file->Close();
        break;
      case 1:
        if (fs.Create(path, file) == dos::kOk) {
          std::size_t count = 0;
          (void)file->Write("x", 1, count);
          (void)file->Close();
        }
        break;
      case 2: fs.MakeDirectory(path); break;
      case 3: fs.RemoveDirectory(path); break;
      case 4: fs.Erase(path); break;
      case 5: fs.Rename("SEED.TXT", path); break;
      case 6: fs.Rename(path, "MOVED.TMP"); break;
      case 7:
        if (fs.CreateWorkFile("SEED.$$$", FileAccess::kShared, {}, file) == dos::kOk) {
          (void)file->Close();
          if (fs.Replace("SEED.$$$", path) != dos::kOk) (void)fs.DiscardWorkFile("SEED.$$$");
        }
        break;
      case 8: {
        DirectorySearch search = fs.Find(path, kAttrAnyFile);
        DosDirEntry entry;
        while (search.Next(entry) == dos::kOk) {}
        break;
      }
      default:
        if (fs.ChangeDirectory(path) == dos::kOk && fs.Create("HERE.TMP", file) == dos::kOk) (void)file->Close();
    }
    std::string host;
    if (fs.HostPath(path, host) == dos::kOk) {
      EXPECT_EQ(host.rfind(drive.root(), 0), 0u) << host;
    }
    std::string full;
    if (fs.FullPath(path, full) == dos::kOk) {
      EXPECT_EQ(full.rfind("C:\\", 0), 0u) << full;
    }
    ASSERT_EQ(Outside(base, drive.root()), before);
    if (HasFailure()) return;
  }
}

// Entries that are no files (a named pipe, a device) are refused like a
// directory: opening one could wait for ever, and reading one never ends.
TEST_F(HostOddNames, EntriesThatAreNoFilesAreNotOpened) {
  ASSERT_EQ(mkfifo(drive.HostPath("PIPE.QMD").c_str(), 0600), 0);
  // A writer of the test's own keeps the pipe from blocking an open for reading.
  const int writer = open(drive.HostPath("PIPE.QMD").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(symlink("/dev/zero", drive.HostPath("ZERO.QMD").c_str()), 0);
  for (const char* name : {"PIPE.QMD", "ZERO.QMD"}) {
    for (OpenMode mode : {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kWrite}) {
      std::unique_ptr<DosFile> file;
      EXPECT_EQ(fs.Open(name, mode, file), dos::kAccessDenied) << name;
    }
    std::unique_ptr<DosFile> file;
    EXPECT_EQ(fs.Create(name, file), dos::kAccessDenied) << name;
  }
  close(writer);
  // A regular file behind a link still opens.
  drive.WriteFile("echt.qmd", "e");
  ASSERT_EQ(symlink(drive.HostPath("echt.qmd").c_str(), drive.HostPath("LINK.QMD").c_str()), 0);
  EXPECT_EQ(ReadAll(fs, "LINK.QMD"), "e");
}

}  // namespace

}  // namespace brevanto
