// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_work_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "host/host_directory.h"

namespace brevanto {

namespace {

// Locks the whole file with an open-file-description lock: it belongs to this
// descriptor alone and goes with its close (or the end of the process).
bool LockWholeFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  int result;
  do {
    result = fcntl(fd, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

void MarkWorkFileInUse(int fd) {
  // A lock that cannot be had (no lock support, or another program testing the
  // new file this very moment) leaves the file unmarked; a rewrite still only
  // moves the file it made itself.
  LockWholeFile(fd, F_WRLCK);
}

void UnmarkWorkFile(int fd) { LockWholeFile(fd, F_UNLCK); }

int RemoveLeftoverWorkFile(const std::string& host_path) {
  struct stat entry {};
  if (lstat(host_path.c_str(), &entry) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(entry.st_mode)) return EEXIST;
  int fd;
  do {
    fd = open(host_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    return errno == ELOOP ? EEXIST : errno;
  }
  int error = 0;
  struct stat opened {};
  if (fstat(fd, &opened) != 0) {
    error = errno;
  } else if (opened.st_dev != entry.st_dev || opened.st_ino != entry.st_ino) {
    error = EBUSY;  // replaced between the look and the open
  } else if (!LockWholeFile(fd, F_RDLCK) && (errno == EAGAIN || errno == EACCES)) {
    error = EBUSY;  // the work file of a program that is still running
  } else if (unlink(host_path.c_str()) != 0 && errno != ENOENT) {
    // Should the name have been swapped for a link meanwhile, the unlink
    // removed the link, never what it points to.
    error = errno;
  }
  close(fd);
  return error;
}

namespace {

constexpr std::string_view kRandomTail = "XXXXXX";

// Whether a directory entry is a work file of the given prefix: the prefix and
// the random tail mkostemp puts in place of kRandomTail.
bool IsWorkFileOf(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kRandomTail.size() || !entry.starts_with(prefix)) return false;
  for (char c : entry.substr(prefix.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Removes the work files of the prefix that a run cut off (a kill, a power
// loss) left in the directory. A work file of a run still going holds its lock
// and stays, as does anything that is no regular file; failures leave the
// leftover to the next run.
void RemoveLeftoverWorkFiles(const std::string& dir, std::string_view prefix) {
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(listing))
    if (IsWorkFileOf(entry->d_name, prefix)) leftovers.emplace_back(entry->d_name);
  closedir(listing);
  for (const std::string& name : leftovers) RemoveLeftoverWorkFile(JoinHostPath(dir, name));
}

}  // namespace

int MakeWorkFile(const std::string& target, std::string& work_path, int& fd) {
  // The dot and the random tail make the work name 8 bytes longer than the
  // target's: a name as long as the directory allows is cut to leave room.
  constexpr std::size_t kWorkNameExtra = 8;
  std::string name = target.substr(target.rfind('/') + 1);
  if (name.size() + kWorkNameExtra > NAME_MAX) name.resize(NAME_MAX - kWorkNameExtra);
  const std::string dir = HostDirectoryOf(target);
  const std::string prefix = "." + name + "-";
  RemoveLeftoverWorkFiles(dir, prefix);
  // mkostemp creates exclusively: a link under the name fails it, never leads it elsewhere.
  work_path = JoinHostPath(dir, prefix + std::string(kRandomTail));
  fd = mkostemp(work_path.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  MarkWorkFileInUse(fd);
  return 0;
}

mode_t NewFileMode() {
  // The umask can only be read by setting it; /proc tells it without that
  // (the process may have threads that create files meanwhile).
  mode_t mask = 0;
  std::ifstream status("/proc/self/status");
  std::string line;
  bool found = false;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
      found = true;
      break;
    }
  }
  if (!found) {
    mask = umask(022);
    umask(mask);
  }
  return 0666 & ~mask & ~static_cast<mode_t>(S_IWOTH);
}

}  // namespace brevanto
