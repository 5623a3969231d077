// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS path and alias rules on a real host directory tree: any bytes as DOS
// paths (resolved, changed into, searched) and as host names created in a
// directory. A resolved path never leaves its drive's root; every entry is
// listed under a name of its own that leads back to it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "fuzz_check.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

struct Tree {
  TempDrive drive{"D"};
  Tree() {
    drive.MakeDir("DATEN/ALT");
    drive.MakeDir("Ärger");
    drive.MakeDir("lange Namen");
    for (const char* file : {"DATEN/PRIVAT.QMD", "DATEN/kunden.qmd", "DATEN/Kunden.QMD", "Langer Name.txt",
                             "Ärger/Übel.dat", "lange Namen/x", "README"})
      drive.WriteFile(file, "x");
  }
};

// The host path lies on its drive's root: the root itself, or below it by
// plain components (none empty, "." or "..").
bool OnDrive(const std::string& host, const std::string& root) {
  if (host == root) return true;
  if (host.compare(0, root.size() + 1, root + "/") != 0) return false;
  std::string rest = host.substr(root.size() + 1);
  std::size_t at = 0;
  for (;;) {
    const std::size_t slash = rest.find('/', at);
    const std::string part = rest.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    at = slash + 1;
  }
}

void CheckPath(HostFileSystem& fs, const std::string& path) {
  std::string full, host;
  const bool resolved = fs.FullPath(path, full) == dos::kOk;
  FUZZ_CHECK(resolved == (fs.HostPath(path, host) == dos::kOk), "FullPath and HostPath agree on " + Visible(path));
  if (resolved) {
    FUZZ_CHECK(full.size() >= 3 && full[0] >= 'A' && full[0] <= 'Z' && full.compare(1, 2, ":\\") == 0,
               "full path " + Visible(full) + " of " + Visible(path));
    const std::string root = fs.DriveRoot(full[0] - 'A' + 1);
    FUZZ_CHECK(!root.empty() && OnDrive(host, root), Visible(path) + " leads to " + Visible(host));
    std::string again, host_again;
    FUZZ_CHECK(fs.FullPath(full, again) == dos::kOk && again == full, "the full path " + Visible(full) + " is its own");
    FUZZ_CHECK(fs.HostPath(full, host_again) == dos::kOk && host_again == host,
               "the full path " + Visible(full) + " leads where " + Visible(path) + " does");
  }
  DirectorySearch search = fs.Find(path, kAttrAnyFile);
  DosDirEntry entry;
  for (int i = 0; i < 64 && search.Next(entry) == dos::kOk; ++i)
    FUZZ_CHECK(entry.name == "." || entry.name == ".." || CanonicalDosName(entry.name) == entry.name,
               "listed name " + Visible(entry.name));
  if (fs.ChangeDirectory(path) == dos::kOk) {
    const std::string current = fs.CurrentDirectory();
    std::string here;
    FUZZ_CHECK(fs.HostPath(".", here) == dos::kOk && OnDrive(here, fs.DriveRoot(fs.CurrentDrive())),
               "current directory " + Visible(current) + " after " + Visible(path));
  }
}

// Host names from the input, created as files in C:\NAMEN; then each listed
// DOS name leads back to the entry it stands for.
void CheckAliases(Tree& tree, FuzzedDataProvider& input) {
  namespace fs = std::filesystem;
  const std::string dir = tree.drive.HostPath("NAMEN");
  fs::remove_all(dir);
  fs::create_directory(dir);
  std::set<std::string> created;
  const int wanted = input.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < wanted; ++i) {
    std::string name = input.ConsumeRandomLengthString(20);
    if (name.empty() || name == "." || name == ".." || name[0] == '.' || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
      continue;
    std::error_code error;
    tree.drive.WriteFile("NAMEN/" + name, "");
    if (fs::exists(dir + "/" + name, error)) created.insert(name);
  }
  HostFileSystem& files = tree.drive.fs();
  DirectorySearch search = files.Find("C:\\NAMEN\\*.*", kAttrAnyFile);
  DosDirEntry entry;
  std::set<std::string> reached, names;
  while (search.Next(entry) == dos::kOk) {
    if (entry.name == "." || entry.name == "..") continue;
    FUZZ_CHECK(names.insert(entry.name).second, "two entries listed as " + Visible(entry.name));
    std::string host;
    FUZZ_CHECK(files.HostPath("C:\\NAMEN\\" + entry.name, host) == dos::kOk, "listed " + Visible(entry.name));
    FUZZ_CHECK(host.compare(0, dir.size() + 1, dir + "/") == 0, Visible(entry.name) + " leads to " + Visible(host));
    reached.insert(host.substr(dir.size() + 1));
  }
  FUZZ_CHECK(reached == created, "every entry is reached by its listed name, and only those");
}

}  // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static Tree tree;
  HostFileSystem& fs = tree.drive.fs();
  fs.ChangeDirectory("D:\\");
  fs.ChangeDirectory("C:\\");
  FuzzedDataProvider input(data, size);
  CheckAliases(tree, input);
  while (input.remaining_bytes() > 0) CheckPath(fs, input.ConsumeRandomLengthString(48));
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
