// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/working_directory.h"
#include "host/host_directory.h"
#include "text/shown_safely.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace brevanto {

namespace {

// Settles which directory the program starts in by looking for the password file in at most two
// places, and words the hint for when none has it. ChooseWorkingDirectory asks HoldsPasswordFile
// about each candidate and records it in looked_at, which NoPasswordFileHint later lists in the
// same order. A search that finds nothing still yields a directory to start in.
std::string Folded(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

std::string DefaultWorkingDirectory() {
  if (const char* named = std::getenv("BREVANTO_DIR"); named != nullptr && *named != '\0') return named;
  std::string home = HostHomeDirectory();
  if (home.empty()) return "";
  // Exactly one slash joins the parts: "/home/a" gives "/home/a/brevanto", and "/" gives
  // "/brevanto".
  if (home.back() != '/') home += '/';
  return home + "brevanto";
}

bool HoldsPasswordFile(const std::string& directory) {
  // Opened as opendir opens it, so that a directory that cannot be listed
  // holds no password file, whatever a look-up of the name would find.
  const int fd = open(directory.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // The name brevanto-setup writes is found without reading the whole
  // directory; any entry under it counts, as in the listing.
  struct stat status {};
  if (fstatat(fd, "BREVANTO.CFG", &status, AT_SYMLINK_NOFOLLOW) == 0) {
    close(fd);
    return true;
  }
  // On success the listing takes over fd, and closedir closes both. When fdopendir fails, fd still
  // belongs to this function and must be closed by hand.
  std::unique_ptr<DIR, int (*)(DIR*)> listing(fdopendir(fd), closedir);
  if (!listing) {
    close(fd);
    return false;
  }
  while (const dirent* entry = readdir(listing.get())) {
    // Catches spellings the exact look-up misses on a case-sensitive file system: "Brevanto.Cfg"
    // folds to "brevanto.cfg" and counts.
    if (Folded(entry->d_name) == "brevanto.cfg") return true;
  }
  return false;
}

WorkingDirectoryChoice ChooseWorkingDirectory(const std::optional<std::string>& named, const std::string& current,
                                              const std::string& default_directory) {
  WorkingDirectoryChoice choice;
  if (named) {
    choice.directory = *named;
    choice.looked_at = {*named};
    choice.found = HoldsPasswordFile(*named);
    return choice;
  }
  choice.directory = current;
  choice.looked_at = {current};
  if ((choice.found = HoldsPasswordFile(current))) return choice;
  // Keeps one directory from being searched and listed twice. Only the text is compared, so "/a"
  // and "/a/" count as two places.
  if (default_directory.empty() || default_directory == current) return choice;
  choice.looked_at.push_back(default_directory);
  if (HoldsPasswordFile(default_directory)) {
    choice.directory = default_directory;
    choice.found = true;
  }
  return choice;
}

std::string NoPasswordFileHint(const WorkingDirectoryChoice& choice, const std::string& default_directory) {
  std::string where;
  for (const std::string& directory : choice.looked_at) where += (where.empty() ? "" : ", ") + ShownSafely(directory);
  std::string hint = "brevanto: Keine Passwortdatei BREVANTO.CFG gefunden in: " + where + ".\n";
  if (!default_directory.empty())
    hint += "Einrichten mit: brevanto-setup (richtet " + ShownSafely(default_directory) + " ein), dann brevanto.\n";
  hint += "Ein anderes Arbeitsverzeichnis: brevanto-setup VERZEICHNIS, dann brevanto --dir VERZEICHNIS.";
  return hint;
}

}  // namespace brevanto
