// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_file_system.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "platform/dos_error.h"
#include "support/dos_file_text.h"
#include "support/temp_drive.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

int CreateWith(DosFileSystem& fs, std::string_view path, std::string_view bytes) {
  std::unique_ptr<DosFile> file;
  if (int code = fs.Create(path, file)) return code;
  std::size_t count = 0;
  return file->Write(bytes.data(), bytes.size(), count);
}

// Listed DOS names (as UTF-8) with their attributes.
std::map<std::string, int> Listing(DosFileSystem& fs, std::string_view pattern, std::uint8_t attributes) {
  std::map<std::string, int> names;
  DirectorySearch search = fs.Find(pattern, attributes);
  DosDirEntry entry;
  int code;
  while ((code = search.Next(entry)) == dos::kOk) names[Utf8FromCp437(entry.name)] = entry.attributes;
  EXPECT_EQ(code, dos::kNoMoreFiles);
  return names;
}

bool RunningAsRoot() { return geteuid() == 0; }

// The user and group "nobody".
constexpr uid_t kNobody = 65534;

// Runs `check` in a child process as the user "nobody" when this one is root
// (root passes every permission check, so what permissions refuse is seen only
// by other users) and hands back the lines it returns; nullopt when the child
// could not take on that user.
std::optional<std::vector<std::string>> LinesAsAnotherUser(const std::function<std::vector<std::string>()>& check) {
  constexpr int kCannotSwitch = 3;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(kCannotSwitch);
    std::string text;
    for (const std::string& line : check()) text += line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
      ssize_t n = write(pipe_ends[1], text.data() + written, text.size() - written);
      if (n <= 0) _exit(1);
      written += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(pipe_ends[1]);
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = read(pipe_ends[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

struct HostFs : ::testing::Test {
  TempDrive drive{"AD"};
  HostFileSystem& fs = drive.fs();
};

TEST_F(HostFs, NamesMatchWithoutCaseAndWithoutBlanksBeforeTheExtension) {
  drive.WriteFile("privat.qmd", "P");
  for (const char* name :
       {"PRIVAT.QMD", "privat.qmd", "Privat     .Qmd", "PRIVAT.QMD   ", "C:\\PRIVAT.QMD", "\\privat.QMD"})
    EXPECT_EQ(ReadAll(fs, name), "P") << name;
  // A name the program creates is made in upper case; creating an existing one replaces it.
  EXPECT_EQ(CreateWith(fs, "neu     .qmd", "N"), dos::kOk);
  EXPECT_EQ(CreateWith(fs, "PRIVAT.qmd", "Q"), dos::kOk);
  EXPECT_EQ(drive.List(), (std::vector<std::string>{"NEU.QMD", "privat.qmd"}));
  EXPECT_EQ(drive.ReadFile("privat.qmd"), "Q");
  EXPECT_EQ(CreateWith(fs, cp437("müller.qmd"), "M"), dos::kOk);
  EXPECT_TRUE(drive.Exists("MÜLLER.QMD"));
}

TEST_F(HostFs, ListingShowsDosNamesAndEveryNameOpensItsOwnEntry) {
  const std::vector<std::string> files = {"privat.qmd", "Langer Name.txt", "Müller.qmd", "a.qmd",
                                          "A.QMD",      ".versteckt",      "日本.txt"};
  for (const auto& name : files) drive.WriteFile(name, name);
  drive.MakeDir("Daten");
  auto listed = Listing(fs, "*.*", kAttrAnyFile);
  std::map<std::string, int> expected = {
      {"PRIVAT.QMD", kAttrArchive}, {"LANGER~1.TXT", kAttrArchive}, {"MÜLLER.QMD", kAttrArchive},
      {"A.QMD", kAttrArchive},      {"A~1.QMD", kAttrArchive},      {"VERSTE~1", kAttrArchive | kAttrHidden},
      {"__~1.TXT", kAttrArchive},   {"DATEN", kAttrDirectory},
  };
  EXPECT_EQ(listed, expected);
  // Every listed name, alias or not, opens the host entry it stands for.
  std::map<std::string, std::string> contents;
  for (const auto& [name, attributes] : listed)
    if (!(attributes & kAttrDirectory)) contents[name] = ReadAll(fs, cp437(name));
  EXPECT_EQ(contents["A.QMD"], "A.QMD");
  EXPECT_EQ(contents["A~1.QMD"], "a.qmd");
  EXPECT_EQ(contents["LANGER~1.TXT"], "Langer Name.txt");
  EXPECT_EQ(contents["MÜLLER.QMD"], "Müller.qmd");
  EXPECT_EQ(contents["__~1.TXT"], "日本.txt");
  // Lower case reaches the upper-case entry; the same listing comes again.
  EXPECT_EQ(ReadAll(fs, "a.qmd"), "A.QMD");
  EXPECT_EQ(Listing(fs, "*.*", kAttrAnyFile), expected);
}

TEST_F(HostFs, SearchesHonourAttributesAndPatterns) {
  drive.WriteFile("a.qmd", "");
  drive.WriteFile("b.txt", "");
  drive.WriteFile(".hidden", "");
  drive.MakeDir("sub.qmd");
  drive.WriteFile("sub.qmd/inner.qmd", "12345");
  EXPECT_EQ(Listing(fs, "*.*", 0), (std::map<std::string, int>{{"A.QMD", kAttrArchive}, {"B.TXT", kAttrArchive}}));
  EXPECT_EQ(Listing(fs, "C:\\*.QMD", kAttrDirectory),
            (std::map<std::string, int>{{"A.QMD", kAttrArchive}, {"SUB.QMD", kAttrDirectory}}));
  // A subdirectory yields "." and ".." as well; the root never does.
  EXPECT_EQ(Listing(fs, "SUB.QMD\\*.*", kAttrDirectory),
            (std::map<std::string, int>{{".", kAttrDirectory}, {"..", kAttrDirectory}, {"INNER.QMD", kAttrArchive}}));
  EXPECT_EQ(Listing(fs, "*.ZZZ", kAttrAnyFile).size(), 0u);
  DosDirEntry entry;
  EXPECT_EQ(fs.Find("NOSUCH\\*.*", kAttrAnyFile).Next(entry), dos::kPathNotFound);
  ASSERT_EQ(LookupEntry(fs, "sub.qmd\\inner.qmd", entry), dos::kOk);
  EXPECT_EQ(entry.size, 5u);
  EXPECT_GE(entry.modified.year, 2020);
}

TEST_F(HostFs, ReadOnlyFilesAreMarkedAndKept) {
  drive.WriteFile("fest.qmd", "F");
  chmod(drive.HostPath("fest.qmd").c_str(), 0444);
  EXPECT_EQ(Listing(fs, "FEST.QMD", kAttrAnyFile)["FEST.QMD"], kAttrArchive | kAttrReadOnly);
  std::unique_ptr<DosFile> file;
  EXPECT_EQ(fs.Open("FEST.QMD", OpenMode::kReadWrite, file), dos::kAccessDenied);
  EXPECT_EQ(fs.Create("FEST.QMD", file), dos::kAccessDenied);
  EXPECT_EQ(fs.Erase("FEST.QMD"), dos::kAccessDenied);
  EXPECT_EQ(drive.ReadFile("fest.qmd"), "F");
}

TEST_F(HostFs, CurrentDirectoryPerDrive) {
  drive.MakeDir("daten/privat");
  EXPECT_EQ(fs.CurrentDrive(), 3);
  EXPECT_EQ(fs.CurrentDirectory(), "C:\\");
  EXPECT_EQ(fs.ChangeDirectory("daten\\privat"), dos::kOk);
  EXPECT_EQ(fs.CurrentDirectory(), "C:\\DATEN\\PRIVAT");
  EXPECT_EQ(fs.ChangeDirectory(".."), dos::kOk);
  EXPECT_EQ(fs.CurrentDirectory(), "C:\\DATEN");
  // A path with a drive letter makes that drive current; "X:" returns to its own directory.
  EXPECT_EQ(fs.MakeDirectory("D:\\ARCHIV"), dos::kOk);
  EXPECT_EQ(fs.ChangeDirectory("D:\\archiv"), dos::kOk);
  EXPECT_EQ(fs.CurrentDrive(), 4);
  EXPECT_EQ(fs.CurrentDirectory(), "D:\\ARCHIV");
  EXPECT_EQ(fs.ChangeDirectory("C:"), dos::kOk);
  EXPECT_EQ(fs.CurrentDirectory(), "C:\\DATEN");
  std::string d;
  EXPECT_EQ(fs.CurrentDirectoryOf(4, d), dos::kOk);
  EXPECT_EQ(d, "D:\\ARCHIV");
  // A drive-relative path works in that drive's own current directory.
  EXPECT_EQ(CreateWith(fs, "D:kopie.qmd", "K"), dos::kOk);
  EXPECT_TRUE(std::ifstream(drive.RootOf('D') + "/ARCHIV/KOPIE.QMD").good());
  std::string full;
  EXPECT_EQ(fs.FullPath("D:kopie.qmd", full), dos::kOk);
  EXPECT_EQ(full, "D:\\ARCHIV\\KOPIE.QMD");
}

TEST_F(HostFs, NeverAboveTheRoot) {
  drive.MakeDir("sub");
  for (const char* path : {"..", "\\..", "C:\\SUB\\..\\..", "..\\SUB"}) {
    EXPECT_EQ(fs.ChangeDirectory(path), dos::kPathNotFound) << path;
    EXPECT_EQ(fs.CurrentDirectory(), "C:\\") << path;
  }
  EXPECT_EQ(fs.ChangeDirectory("sub\\..\\sub\\.\\"), dos::kOk);
  EXPECT_EQ(fs.CurrentDirectory(), "C:\\SUB");
}

TEST_F(HostFs, DrivesThatDoNotExistOrHoldNoDisk) {
  TempDrive only_c;
  HostFileSystem& c = only_c.fs();
  std::uint64_t bytes = 0;
  EXPECT_EQ(c.DriveCapacity(1, bytes), dos::kDriveNotReady);  // A: without a disk
  EXPECT_EQ(c.DriveCapacity(2, bytes), dos::kDriveNotReady);
  EXPECT_EQ(c.DriveCapacity(17, bytes), dos::kInvalidDrive);  // Q: does not exist
  EXPECT_EQ(c.ChangeDirectory("A:"), dos::kDriveNotReady);
  EXPECT_EQ(c.ChangeDirectory("Q:"), dos::kInvalidDrive);
  EXPECT_EQ(c.ChangeDirectory("1:"), dos::kInvalidDrive);
  EXPECT_EQ(c.CurrentDrive(), 3);
  // A mapped drive reports a capacity from statvfs, and free space below it.
  ASSERT_EQ(fs.DriveCapacity(1, bytes), dos::kOk);
  std::uint64_t free = 0;
  ASSERT_EQ(fs.FreeSpace(free), dos::kOk);
  EXPECT_GT(bytes, 0u);
  EXPECT_LE(free, bytes);
}

TEST_F(HostFs, ErrorCodesOfFailedOperations) {
  drive.MakeDir("voll");
  drive.WriteFile("voll/x.txt", "x");
  drive.MakeDir("leer");
  drive.WriteFile("a.txt", "a");
  drive.WriteFile("b.txt", "b");
  std::unique_ptr<DosFile> file;
  EXPECT_EQ(fs.Open("FEHLT.QMD", OpenMode::kRead, file), dos::kFileNotFound);
  EXPECT_EQ(fs.Open("FEHLT\\X.QMD", OpenMode::kRead, file), dos::kPathNotFound);
  EXPECT_EQ(fs.Open("A.TXT\\X.QMD", OpenMode::kRead, file), dos::kPathNotFound);
  EXPECT_EQ(fs.Open("LEER", OpenMode::kRead, file), dos::kAccessDenied);
  EXPECT_EQ(fs.Create("FEHLT\\X.QMD", file), dos::kPathNotFound);
  EXPECT_EQ(fs.Create("A*.QMD", file), dos::kPathNotFound);
  EXPECT_EQ(fs.RemoveDirectory("VOLL"), dos::kAccessDenied);  // not empty
  EXPECT_EQ(fs.RemoveDirectory("FEHLT"), dos::kPathNotFound);
  EXPECT_EQ(fs.MakeDirectory("LEER"), dos::kAccessDenied);  // exists
  EXPECT_EQ(fs.Erase("LEER"), dos::kAccessDenied);          // a directory
  EXPECT_EQ(fs.Erase("FEHLT.TXT"), dos::kFileNotFound);
  EXPECT_EQ(fs.Rename("A.TXT", "b.txt"), dos::kAccessDenied);  // the new name exists
  EXPECT_EQ(fs.Rename("A.TXT", "D:\\A.TXT"), dos::kNotSameDevice);
  EXPECT_EQ(fs.Rename("FEHLT.TXT", "C.TXT"), dos::kFileNotFound);
  EXPECT_EQ(fs.Rename("..", "X"), dos::kPathNotFound);  // ".." at the root
  ASSERT_EQ(fs.ChangeDirectory("LEER"), dos::kOk);
  EXPECT_EQ(fs.RemoveDirectory("C:\\LEER"), dos::kCurrentDirectory);
  EXPECT_EQ(fs.RemoveDirectory(".."), dos::kAccessDenied);  // never the parent through ".."
  EXPECT_EQ(fs.Rename("..", "X"), dos::kAccessDenied);
  EXPECT_EQ(drive.ReadFile("b.txt"), "b");
  EXPECT_TRUE(drive.Exists("leer"));
}

// Root may write everything, so the refusal is seen by another user whose own
// directory it is.
TEST_F(HostFs, WritingIntoAReadOnlyDirectoryIsRefused) {
  drive.MakeDir("zu");
  for (const std::string& dir : {drive.HostPath("../"), drive.root()}) chmod(dir.c_str(), 0755);
  if (RunningAsRoot()) {
    ASSERT_EQ(chown(drive.HostPath("zu").c_str(), kNobody, kNobody), 0);
  }
  chmod(drive.HostPath("zu").c_str(), 0555);
  auto lines = LinesAsAnotherUser([this] {
    std::unique_ptr<DosFile> file;
    return std::vector<std::string>{std::to_string(fs.Create("ZU\\NEU.QMD", file)),
                                    std::to_string(fs.MakeDirectory("ZU\\NEU"))};
  });
  if (!lines) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(*lines, (std::vector<std::string>{std::to_string(dos::kAccessDenied), std::to_string(dos::kAccessDenied)}));
  EXPECT_EQ(drive.List("zu"), std::vector<std::string>{});
}

TEST_F(HostFs, RenameMovesAndRenamesAndTheCurrentDirectoryFollows) {
  drive.MakeDir("alt/innen");
  drive.MakeDir("ziel");
  drive.WriteFile("brief.txt", "B");
  drive.WriteFile("klein.qmd", "k");
  EXPECT_EQ(fs.Rename("brief.txt", "ZIEL\\post.txt"), dos::kOk);
  EXPECT_EQ(drive.ReadFile("ziel/POST.TXT"), "B");
  EXPECT_EQ(fs.Rename("klein.qmd", "KLEIN.QMD"), dos::kOk);  // the same entry: only the case changes
  EXPECT_EQ(drive.List(), (std::vector<std::string>{"KLEIN.QMD", "alt", "ziel"}));
  ASSERT_EQ(fs.ChangeDirectory("ALT\\INNEN"), dos::kOk);
  EXPECT_EQ(fs.Rename("\\ALT", "\\NEU"), dos::kOk);
  EXPECT_EQ(fs.CurrentDirectory(), "C:\\NEU\\INNEN");
  EXPECT_EQ(CreateWith(fs, "hier.txt", "h"), dos::kOk);
  EXPECT_EQ(drive.ReadFile("NEU/innen/HIER.TXT"), "h");
}

TEST_F(HostFs, HostPathsOfDosPaths) {
  drive.MakeDir("Daten");
  std::string host;
  EXPECT_EQ(fs.HostPath("C:\\DATEN\\neu.qmd", host), dos::kOk);
  EXPECT_EQ(host, drive.HostPath("Daten/NEU.QMD"));
  EXPECT_EQ(fs.HostPath("C:\\", host), dos::kOk);
  EXPECT_EQ(host, drive.root());
}

// The way back from a host path to the DOS path that reaches it: aliases as
// the listing gives them, the deepest drive that holds the path, and nothing
// for a path outside the drives or one that does not exist.
TEST_F(HostFs, DosPathsOfHostPaths) {
  drive.MakeDir("Daten");
  drive.MakeDir("Daten/Langer Ordner");
  for (const char* name : {"a.qmd", "A.QMD", "Daten/Langer Ordner/Müller.qmd"}) drive.WriteFile(name, name);
  struct Case {
    std::string host;
    int code;
    const char* dos;  // UTF-8
  } cases[] = {
      {drive.root(), dos::kOk, "C:\\"},
      {drive.HostPath("A.QMD"), dos::kOk, "C:\\A.QMD"},
      {drive.HostPath("a.qmd"), dos::kOk, "C:\\A~1.QMD"},
      {drive.HostPath("Daten/Langer Ordner/Müller.qmd"), dos::kOk, "C:\\DATEN\\LANGER~1\\MÜLLER.QMD"},
      {drive.HostPath("Daten/./Langer Ordner/../Langer Ordner"), dos::kOk, "C:\\DATEN\\LANGER~1"},
      {drive.RootOf('A'), dos::kOk, "A:\\"},
      {drive.HostPath("fehlt.qmd"), dos::kPathNotFound, ""},
      {drive.root() + "/..", dos::kPathNotFound, ""},
      {"/", dos::kPathNotFound, ""},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(fs.DosPathOfHost(c.host, path), c.code) << c.host;
    if (c.code == dos::kOk) {
      EXPECT_EQ(path, cp437(c.dos)) << c.host;
    }
  }
  // Each DOS path leads back to its host path.
  std::string host;
  ASSERT_EQ(fs.HostPath(cp437("C:\\DATEN\\LANGER~1\\MÜLLER.QMD"), host), dos::kOk);
  EXPECT_EQ(host, drive.HostPath("Daten/Langer Ordner/Müller.qmd"));
}

TEST(HostDriveMap, DrivesFromTheEnvironment) {
  std::map<std::string, std::string> env = {{"BREVANTO_DRIVE_A", "/media/floppy"}, {"BREVANTO_DRIVE_D", "/srv/d"}};
  auto get = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  HostDriveConfig in_home = DriveConfigFrom(get, "/home/anna/brevanto", "/home/anna");
  EXPECT_EQ(in_home.roots[0], "/media/floppy");
  EXPECT_EQ(in_home.roots[1], std::nullopt);
  EXPECT_EQ(in_home.roots[2], "/home/anna");
  EXPECT_EQ(in_home.roots[3], "/srv/d");
  EXPECT_EQ(in_home.roots[4], std::nullopt);
  EXPECT_EQ(DriveConfigFrom(get, "/tmp/work", "/home/anna").roots[2], "/");
  EXPECT_EQ(DriveConfigFrom(get, "/home/annabel", "/home/anna").roots[2], "/");  // a prefix is not inside
  env["BREVANTO_DRIVE_C"] = "/data";
  EXPECT_EQ(DriveConfigFrom(get, "/home/anna", "/home/anna").roots[2], "/data");
}

TEST(HostDriveMap, StartsOnTheDeepestDriveHoldingTheStartDirectory) {
  TempDrive base;
  base.MakeDir("Daten/Privat Ordner/x");
  HostDriveConfig config;
  config.roots[2] = base.root();
  config.start_directory = base.HostPath("Daten/Privat Ordner");
  HostFileSystem on_c(config);
  EXPECT_EQ(on_c.CurrentDrive(), 3);
  EXPECT_EQ(on_c.CurrentDirectory(), "C:\\DATEN\\PRIVAT~1");
  config.roots[4] = base.HostPath("Daten");
  config.start_directory = base.HostPath("Daten/Privat Ordner/x");
  HostFileSystem on_e(config);
  EXPECT_EQ(on_e.CurrentDrive(), 5);
  EXPECT_EQ(on_e.CurrentDirectory(), "E:\\PRIVAT~1\\X");
  std::string c;
  EXPECT_EQ(on_e.CurrentDirectoryOf(3, c), dos::kOk);
  EXPECT_EQ(c, "C:\\");
}

// A start directory that no drive holds starts at the root of C:, or of the
// first mapped drive when C: is not mapped, or on C: when none is.
TEST(HostDriveMap, StartsOnCOrTheFirstMappedDriveWhenNoDriveHoldsTheStartDirectory) {
  TempDrive base("DE");
  TempDrive elsewhere;
  struct Case {
    std::string mapped;  // drive letters
    int drive;
  };
  const Case cases[] = {{"CDE", 3}, {"E", 5}, {"DE", 4}, {"", 3}};
  for (const Case& c : cases) {
    HostDriveConfig config;
    for (char letter : c.mapped) config.roots[letter - 'A'] = base.RootOf(letter);
    config.start_directory = elsewhere.root();
    HostFileSystem fs(config);
    EXPECT_EQ(fs.CurrentDrive(), c.drive) << c.mapped;
    std::string current;
    if (!c.mapped.empty()) {
      EXPECT_EQ(fs.CurrentDirectoryOf(0, current), dos::kOk) << c.mapped;
      EXPECT_EQ(current, std::string(1, static_cast<char>('A' + c.drive - 1)) + ":\\") << c.mapped;
    }
  }
}

}  // namespace

namespace {

bool IsLinkAt(const std::string& host) {
  struct stat st {};
  return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Neither a plain create nor a work file is ever written through a link
// standing under its name: the link stays, and where it leads nothing changes.
TEST_F(HostFs, NoFileIsCreatedThroughALink) {
  drive.WriteFile("../FREMD.TXT", "fremd");
  ASSERT_EQ(symlink(drive.HostPath("../FREMD.TXT").c_str(), drive.HostPath("VOLL.QMD").c_str()), 0);
  ASSERT_EQ(symlink(drive.HostPath("../NEU.TXT").c_str(), drive.HostPath("LEER.QMD").c_str()), 0);
  for (const char* name : {"VOLL.QMD", "LEER.QMD"}) {
    std::unique_ptr<DosFile> file;
    EXPECT_EQ(fs.Create(name, file), dos::kAccessDenied) << name;
    for (FileAccess access : {FileAccess::kShared, FileAccess::kOwnerOnly})
      EXPECT_EQ(fs.CreateWorkFile(name, access, {}, file), dos::kAccessDenied) << name;
    EXPECT_TRUE(IsLinkAt(drive.HostPath(name))) << name;
  }
  EXPECT_EQ(drive.ReadFile("../FREMD.TXT"), "fremd");
  EXPECT_FALSE(drive.Exists("../NEU.TXT"));
}

// Replace moves the work file CreateWorkFile made and nothing else: not a file
// the program did not make as its work file, not one swapped in under its name.
TEST_F(HostFs, ReplaceMovesOnlyTheWorkFileItMade) {
  drive.WriteFile("PRIVAT.QMD", "alt");
  drive.WriteFile("ANDERS.$$$", "fremd");
  EXPECT_EQ(fs.Replace("ANDERS.$$$", "PRIVAT.QMD"), dos::kAccessDenied);

  std::unique_ptr<DosFile> work;
  ASSERT_EQ(fs.CreateWorkFile("PRIVAT.$$$", FileAccess::kShared, {}, work), dos::kOk);
  ASSERT_EQ(work->Close(), dos::kOk);
  // Someone puts a file of his own in its place: it is neither moved nor erased.
  ASSERT_EQ(unlink(drive.HostPath("PRIVAT.$$$").c_str()), 0);
  drive.WriteFile("PRIVAT.$$$", "untergeschoben");
  EXPECT_EQ(fs.Replace("PRIVAT.$$$", "PRIVAT.QMD"), dos::kAccessDenied);
  EXPECT_EQ(fs.DiscardWorkFile("PRIVAT.$$$"), dos::kAccessDenied);
  EXPECT_EQ(drive.ReadFile("PRIVAT.$$$"), "untergeschoben");
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "alt");

  // A work file that stays its own moves once, and then is no work file any more.
  ASSERT_EQ(fs.CreateWorkFile("PRIVAT.$$$", FileAccess::kShared, {}, work), dos::kOk);
  std::size_t count = 0;
  ASSERT_EQ(work->Write("neu", 3, count), dos::kOk);
  ASSERT_EQ(work->Close(), dos::kOk);
  EXPECT_EQ(fs.Replace("PRIVAT.$$$", "PRIVAT.QMD"), dos::kOk);
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "neu");
  EXPECT_EQ(drive.List(), (std::vector<std::string>{"ANDERS.$$$", "PRIVAT.QMD"}));
  ASSERT_EQ(fs.Rename("ANDERS.$$$", "PRIVAT.$$$"), dos::kOk);
  EXPECT_EQ(fs.Replace("PRIVAT.$$$", "PRIVAT.QMD"), dos::kAccessDenied);
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "neu");
}

}  // namespace

namespace {

// A directory that may be passed but not listed ("geheim", mode 0711) beside
// a listable root: others reach what lies in it by its plain name in upper or
// lower case, and nothing else.
struct UnlistableDirectory : ::testing::Test {
  TempDrive drive;
  void SetUp() override {
    drive.MakeDir("geheim/akte");
    drive.MakeDir("geheim/Lang Name");
    drive.WriteFile("geheim/brief.txt", "b");
    drive.WriteFile("geheim/NOTIZ.TXT", "n");
    drive.WriteFile("geheim/Gemischt.txt", "g");
    drive.WriteFile("geheim/akte/x.txt", "x");
    for (const std::string& dir : {drive.HostPath("../"), drive.root(), drive.HostPath("geheim/akte")})
      chmod(dir.c_str(), 0755);
    chmod(drive.HostPath("geheim").c_str(), 0711);
  }
  // The file system as it is made at start in host directory `start` below C:.
  HostFileSystem StartedIn(std::string_view start) const {
    HostDriveConfig config;
    config.roots[2] = drive.root();
    config.start_directory = drive.HostPath(start);
    return HostFileSystem(config);
  }
};

TEST_F(UnlistableDirectory, NamesInsideAreReachedAsTheyAreWritten) {
  auto lines = LinesAsAnotherUser([this] {
    HostFileSystem fs = StartedIn("");
    std::vector<std::string> out;
    DIR* listing = opendir(drive.HostPath("geheim").c_str());
    out.push_back("can list: " + std::to_string(listing != nullptr));
    if (listing) closedir(listing);
    out.push_back("brief: " + ReadAll(fs, "GEHEIM\\BRIEF.TXT"));
    out.push_back("notiz: " + ReadAll(fs, "geheim\\notiz.txt"));
    out.push_back("gemischt: " + ReadAll(fs, "GEHEIM\\GEMISCHT.TXT"));  // neither upper nor lower case
    out.push_back("fehlt: " + ReadAll(fs, "GEHEIM\\FEHLT.TXT"));
    out.push_back("fehlt unterwegs: " + ReadAll(fs, "GEHEIM\\FEHLT\\X.TXT"));
    out.push_back("in akte: " + ReadAll(fs, "GEHEIM\\AKTE\\X.TXT"));
    const int changed = fs.ChangeDirectory("GEHEIM\\AKTE");
    out.push_back("cd: " + std::to_string(changed) + " " + fs.CurrentDirectory());
    std::string full;
    const int full_path = fs.FullPath("..\\BRIEF.TXT", full);
    out.push_back("zurueck: " + std::to_string(full_path) + " " + full);
    return out;
  });
  if (!lines) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(*lines, (std::vector<std::string>{
                        "can list: 0",
                        "brief: b",
                        "notiz: n",
                        "gemischt: error 5",
                        "fehlt: error 5",
                        "fehlt unterwegs: error 3",
                        "in akte: x",
                        "cd: 0 C:\\GEHEIM\\AKTE",
                        "zurueck: 0 C:\\GEHEIM\\BRIEF.TXT",
                    }));
}

// Starting inside such a directory, the program names the way there as far
// as the plain 8.3 names go, and starts at the last directory it could name.
TEST_F(UnlistableDirectory, TheStartDirectoryIsNamedAsFarAsPlainNamesGo) {
  auto lines = LinesAsAnotherUser([this] {
    std::vector<std::string> out;
    for (const char* start : {"geheim/akte", "geheim/Lang Name"}) {
      out.push_back(StartedIn(start).CurrentDirectory());
    }
    return out;
  });
  if (!lines) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(*lines, (std::vector<std::string>{"C:\\GEHEIM\\AKTE", "C:\\GEHEIM"}));
}

}  // namespace

}  // namespace brevanto
