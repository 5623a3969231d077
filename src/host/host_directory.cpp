// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_directory.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/dos_names.h"

namespace brevanto {

// Presents host directories in DOS terms. ReadHostDirectory pairs every name with a DOS name,
// FindByDosName searches those pairs, and DescribeHostEntry turns the stat data of one path into
// attributes, size and local time. On an error the errno value is returned and the entries stay
// empty.
int ReadHostDirectory(const std::string& host_dir, std::vector<HostEntry>& entries, GivenDosNames* given) {
  entries.clear();
  DIR* dir = opendir(host_dir.c_str());
  if (!dir) return errno;
  std::vector<std::string> names;
  errno = 0;
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before every call.
    errno = 0;
  }
  // Saved at once, because closedir may change errno.
  int error = errno;
  closedir(dir);
  if (error != 0) return error;
  std::vector<std::string> dos = given ? AssignDosNames(names, *given) : AssignDosNames(names);
  if (given) {
    // The map is replaced, not extended, so names no longer in the directory drop out of it. This
    // must happen before the names are moved away below.
    given->clear();
    for (std::size_t i = 0; i < names.size(); ++i) given->emplace(names[i], dos[i]);
  }
  entries.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) entries.push_back({std::move(names[i]), std::move(dos[i])});
  return 0;
}

// Compares exactly, including case. The pointer refers into the vector and is valid only while
// that stays unchanged.
const HostEntry* FindByDosName(const std::vector<HostEntry>& entries, std::string_view dos_name) {
  for (const auto& e : entries)
    if (e.dos_name == dos_name) return &e;
  return nullptr;
}

std::optional<DosDirEntry> DescribeHostEntry(const std::string& host_path, const std::string& host_name,
                                             std::string dos_name) {
  struct stat st {};
  // stat follows links; for a link whose target is missing, lstat describes the link itself.
  if (stat(host_path.c_str(), &st) != 0 && lstat(host_path.c_str(), &st) != 0) return std::nullopt;
  DosDirEntry entry;
  entry.name = std::move(dos_name);
  bool directory = S_ISDIR(st.st_mode);
  if (directory) {
    entry.attributes |= kAttrDirectory;
  } else {
    entry.attributes |= kAttrArchive;
    if (S_ISREG(st.st_mode)) entry.size = static_cast<std::uint64_t>(st.st_size);
    // Read-only when no write bit is set (also for root, who could write anyway)
    // or when this user may not write it.
    if ((st.st_mode & 0222) == 0 || (access(host_path.c_str(), W_OK) != 0 && errno == EACCES))
      entry.attributes |= kAttrReadOnly;
  }
  if (!host_name.empty() && host_name[0] == '.' && host_name != "." && host_name != "..")
    entry.attributes |= kAttrHidden;
  std::tm local{};
  time_t seconds = st.st_mtime;
  if (localtime_r(&seconds, &local)) {
    // tm counts years from 1900 and months from 0, so 95 and 0 become 1995 and 1.
    entry.modified = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  }
  return entry;
}

bool IsHostDirectory(const std::string& host_path) {
  struct stat st {};
  return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HostDirectoryOf(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  // "a" gives ".", "/a" gives "/" and "/a/b" gives "/a".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host_path.substr(0, slash);
}

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  // An empty directory gives the bare name, and a slash already at the end is not doubled.
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string HostHomeDirectory() {
  // An empty HOME counts as unset; the user database is asked next, and an empty string means
  // neither knew a directory.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return "";
}

}  // namespace brevanto
