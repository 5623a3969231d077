// SPDX-License-Identifier: GPL-3.0-or-later
// Names found without a listing: every DOS name a path resolves to its host
// entry, and every host entry's DOS name, is what a listing of the directory
// gives, whether the directory was listed or not; and the directory is
// listed only where its neighbours decide the name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/host_file_system.h"
#include "platform/dos_error.h"
#include "support/directory_listings.h"
#include "support/dos_file_text.h"
#include "support/temp_drive.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The DOS names a listing of the root of C: gives, by host name (UTF-8).
std::map<std::string, std::string> ListedNames(HostFileSystem& fs, const std::string& root) {
  std::map<std::string, std::string> names;
  DirectorySearch search = fs.Find("C:\\*.*", kAttrAnyFile);
  DosDirEntry entry;
  while (search.Next(entry) == dos::kOk) {
    std::string host;
    EXPECT_EQ(fs.HostPath("C:\\" + entry.name, host), dos::kOk) << Utf8FromCp437(entry.name);
    names[host.substr(root.size() + 1)] = Utf8FromCp437(entry.name);
  }
  return names;
}

// One step of what happened before the questions: another program changes
// the root of C:, or the program resolves DOS names in it (UTF-8; "*.*"
// lists it).
struct Step {
  std::function<void(const TempDrive&)> change;
  std::vector<std::string> resolve;
};

struct NameCase {
  const char* what;
  std::vector<std::string> host_names;  // UTF-8, in the root of C:
  std::vector<Step> past;
  // Whether a question may need a listing of the root.
  bool listed = false;
  // Further DOS names (UTF-8) asked for that no entry bears.
  std::vector<std::string> absent = {};
};

// A drive with the case's host names, and a file system on it that has
// been through the case's past.
struct Replayed {
  explicit Replayed(const NameCase& c) {
    for (const std::string& name : c.host_names) drive.WriteFile(name, name);
    HostDriveConfig config;
    config.roots[2] = drive.root();
    config.start_directory = drive.root();
    fs = std::make_unique<HostFileSystem>(config);
    for (const Step& step : c.past) {
      if (step.change) step.change(drive);
      for (const std::string& name : step.resolve) {
        std::string host;
        if (name == "*.*") ListedNames(*fs, drive.root());
        else (void)fs->HostPath(cp437("C:\\" + name), host);
      }
    }
    listings.Watch(drive.root());
  }
  // Whether a question asked since the last one listed the root.
  bool Listed() { return listings.Count(drive.root()) > 0; }

  TempDrive drive;
  std::unique_ptr<HostFileSystem> fs;
  DirectoryListings listings;
};

// Each question is asked of a file system of its own with the case's past:
// the DOS name of every host entry, and the host entry of every DOS name,
// must be what a listing of a twin with the same past gives; the directory
// is listed only where the case allows it; and the name found is the name
// the file system's own listing gives afterwards.
void ExpectTheListingsAnswers(const NameCase& c) {
  SCOPED_TRACE(c.what);
  Replayed twin(c);
  const std::map<std::string, std::string> listed = ListedNames(*twin.fs, twin.drive.root());
  for (const auto& [host, dos] : listed) {
    Replayed asked(c);
    std::string path;
    EXPECT_EQ(asked.fs->DosPathOfHost(asked.drive.HostPath(host), path), dos::kOk) << host;
    EXPECT_EQ(Utf8FromCp437(path), "C:\\" + dos) << host;
    if (!c.listed) {
      EXPECT_FALSE(asked.Listed()) << "listed for " << host;
    }
    EXPECT_EQ(ListedNames(*asked.fs, asked.drive.root()), listed) << "after " << host;
  }
  for (const auto& [host, dos] : listed) {
    Replayed asked(c);
    std::string found;
    EXPECT_EQ(asked.fs->HostPath(cp437("C:\\" + dos), found), dos::kOk) << dos;
    EXPECT_EQ(found, asked.drive.HostPath(host)) << dos;
    if (!c.listed) {
      EXPECT_FALSE(asked.Listed()) << "listed for " << dos;
    }
    EXPECT_EQ(ListedNames(*asked.fs, asked.drive.root()), listed) << "after " << dos;
  }
  for (const std::string& dos : c.absent) {
    Replayed asked(c);
    EXPECT_EQ(ReadAll(*asked.fs, cp437("C:\\" + dos)), "error " + std::to_string(dos::kFileNotFound)) << dos;
    if (!c.listed) {
      EXPECT_FALSE(asked.Listed()) << "listed for " << dos;
    }
  }
}

const std::vector<NameCase>& NameCases() {
  const Step list{nullptr, {"*.*"}};
  static const std::vector<NameCase> cases = {
      {"names in upper case", {"ADRESSEN.QMD", "NOTIZ.BLK", "A~1"}, {}, false, {"NIX", "2024.123"}},
      {"names in lower case", {"abc", "kurz", "x.y"}, {}, false, {"NEU"}},
      {"the upper-case name beside the lower-case one", {"abc", "ABC"}, {}, true},
      {"two other cases: the first in byte order", {"abc", "Abc", "aBC"}, {}, true},
      {"an upper-case alias beside a long name", {"LANGER~1.TXT", "Langer Name.txt"}, {}, true},
      {"a long name", {"Langer Name.txt", "kurz"}, {}, true, {"LANGER~2.TXT"}},
      {"names with accents", {"müller.qmd", "MÄRZ.TXT"}, {}, true},
      {"the sharp s and the beta of one CP437 form", {"STRAßE", "STRAβE"}, {}, true},
      {"the upper-case name comes beside one given it",
       {"abc"},
       {list, {[](const TempDrive& d) { d.WriteFile("ABC", "ABC"); }, {}}},
       true},
      {"the one given it goes, another case comes",
       {"abc"},
       {list,
        {[](const TempDrive& d) {
           std::filesystem::rename(d.HostPath("abc"), d.HostPath("Abc"));
           d.WriteFile("aBc", "aBc");
         },
         {}}},
       true},
      {"two given one name: the first in byte order keeps it",
       {"abc"},
       {list,
        {[](const TempDrive& d) { std::filesystem::rename(d.HostPath("abc"), d.HostPath("Abc")); }, {"ABC"}},
        {[](const TempDrive& d) { d.WriteFile("abc", "abc"); }, {}}},
       true},
      {"another case keeps the alias it was given when the name's bearer goes",
       {"Abc", "abc"},
       {list, {[](const TempDrive& d) { std::filesystem::remove(d.HostPath("Abc")); }, {}}},
       true,
       {"ABC"}},
      {"an alias stays while an earlier name comes",
       {"kunden neu.qmd"},
       {list, {[](const TempDrive& d) { d.WriteFile("kunden alt.qmd", "kunden alt.qmd"); }, {}}},
       true},
      {"an alias stays while the one before it goes",
       {"kunden alt.qmd", "kunden neu.qmd"},
       {list, {[](const TempDrive& d) { std::filesystem::remove(d.HostPath("kunden alt.qmd")); }, {}}},
       false},
  };
  return cases;
}

TEST(HostNameLookup, NamesFoundWithoutAListingAreTheListingsNames) {
  for (const NameCase& c : NameCases()) ExpectTheListingsAnswers(c);
}

// A directory that has stood unchanged for a moment: its listing is kept.
void LetSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

struct HostListings : ::testing::Test {
  TempDrive drive;
  HostFileSystem& fs = drive.fs();
  DirectoryListings listings;

  std::vector<std::string> Found(std::string_view pattern = "*.*") {
    std::vector<std::string> names;
    DirectorySearch search = fs.Find(pattern, kAttrAnyFile);
    DosDirEntry entry;
    while (search.Next(entry) == dos::kOk) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The start names the way to the start directory from the drive's root by
// the names on it; a directory of hundreds of entries on that way is not
// listed, nor is any directory above the root.
TEST_F(HostListings, TheStartListsNothingOnTheWayToTheStartDirectory) {
  drive.MakeDir("srv/work");
  drive.MakeDir("Langer Ordner/adr");
  for (int i = 0; i < 300; ++i) drive.MakeDir("srv/benutzer" + std::to_string(i));
  drive.WriteFile("srv/work/BREVANTO.CFG", "p");
  drive.WriteFile("Langer Ordner/adr/BREVANTO.CFG", "q");
  for (const std::string& dir : {drive.HostPath(".."), drive.root(), drive.HostPath("srv"), drive.HostPath("srv/work"),
                                 drive.HostPath("Langer Ordner")})
    listings.Watch(dir);
  HostDriveConfig config;
  config.roots[2] = drive.root();
  config.start_directory = drive.HostPath("srv/work");
  HostFileSystem started(config);
  EXPECT_EQ(started.CurrentDirectory(), "C:\\SRV\\WORK");
  EXPECT_EQ(ReadAll(started, "C:\\SRV\\WORK\\brevanto.cfg"), "p");
  EXPECT_EQ(ReadAll(started, "brevanto.cfg"), "p");
  for (const std::string& dir : {drive.HostPath(".."), drive.root(), drive.HostPath("srv"), drive.HostPath("srv/work")})
    EXPECT_EQ(listings.Count(dir), 0) << dir;
  // A long name on the way is named by its listing, once.
  config.start_directory = drive.HostPath("Langer Ordner/adr");
  HostFileSystem in_long(config);
  EXPECT_EQ(in_long.CurrentDirectory(), "C:\\LANGER~1\\ADR");
  EXPECT_EQ(ReadAll(in_long, "C:\\LANGER~1\\ADR\\BREVANTO.CFG"), "q");
  EXPECT_EQ(listings.Count(drive.root()), 1);
  EXPECT_EQ(listings.Count(drive.HostPath("Langer Ordner")), 0);
  EXPECT_EQ(listings.Count(drive.HostPath("..")), 0);
}

// The start directory keeps its DOS name when another program adds a name
// beside it that would take that name at a fresh listing: the password
// file is still the one of the start directory.
TEST_F(HostListings, TheStartDirectoryKeepsItsNameWhileOthersComeBesideIt) {
  drive.MakeDir("Langer Ordner");
  drive.WriteFile("Langer Ordner/BREVANTO.CFG", "mein");
  HostDriveConfig config;
  config.roots[2] = drive.root();
  config.start_directory = drive.HostPath("Langer Ordner");
  HostFileSystem started(config);
  ASSERT_EQ(started.CurrentDirectory(), "C:\\LANGER~1");
  drive.MakeDir("Langer Anderer");
  drive.WriteFile("Langer Anderer/BREVANTO.CFG", "fremd");
  EXPECT_EQ(ReadAll(started, "C:\\LANGER~1\\BREVANTO.CFG"), "mein");
  EXPECT_EQ(ReadAll(started, "C:\\LANGER~2\\BREVANTO.CFG"), "fremd");
}

// Two searches of an unchanged directory read it once; a write of the
// program, or a change by another, has the next search read it again, and
// it shows the change.
TEST_F(HostListings, AListingServesAgainWhileItsDirectoryStandsUnchanged) {
  drive.WriteFile("Langer Name.qmd", "l");
  drive.WriteFile("a.qmd", "a");
  LetSettle();
  listings.Watch(drive.root());
  const std::vector<std::string> before = {"A.QMD", "LANGER~1.QMD"};
  EXPECT_EQ(Found(), before);
  EXPECT_EQ(Found("*.QMD"), before);
  EXPECT_EQ(ReadAll(fs, "LANGER~1.QMD"), "l");
  EXPECT_EQ(listings.Count(drive.root()), 1);

  std::unique_ptr<DosFile> file;
  ASSERT_EQ(fs.Create("NEU.QMD", file), dos::kOk);
  ASSERT_EQ(file->Close(), dos::kOk);
  EXPECT_EQ(Found(), (std::vector<std::string>{"A.QMD", "LANGER~1.QMD", "NEU.QMD"}));
  EXPECT_EQ(listings.Count(drive.root()), 1);

  LetSettle();
  EXPECT_EQ(Found().size(), 3u);
  listings.Count(drive.root());
  drive.WriteFile("Langer Brief.qmd", "b");  // another program
  EXPECT_EQ(Found(), (std::vector<std::string>{"A.QMD", "LANGER~1.QMD", "LANGER~2.QMD", "NEU.QMD"}));
  EXPECT_EQ(ReadAll(fs, "LANGER~2.QMD"), "b");
  EXPECT_EQ(listings.Count(drive.root()), 1);
}

// A search for one plain name looks that entry up and lists nothing.
TEST_F(HostListings, APlainNameIsLookedUpNotSearchedFor) {
  drive.WriteFile("ADRESSEN.QMD", "12345");
  drive.MakeDir("SUB");
  for (int i = 0; i < 50; ++i) drive.WriteFile("Brief " + std::to_string(i) + ".txt", "");
  listings.Watch(drive.root());
  DosDirEntry entry;
  ASSERT_EQ(LookupEntry(fs, "adressen.qmd", entry), dos::kOk);
  EXPECT_EQ(entry.name, "ADRESSEN.QMD");
  EXPECT_EQ(entry.size, 5u);
  EXPECT_EQ(LookupEntry(fs, "NIX", entry), dos::kFileNotFound);
  EXPECT_EQ(Found("SUB\\."), std::vector<std::string>{"."});
  EXPECT_EQ(listings.Count(drive.root()), 0);
}

}  // namespace

}  // namespace brevanto
