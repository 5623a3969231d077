// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/print_log.h"
#include "host/host_rewrite.h"
#include "text/shown_safely.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace brevanto {

namespace {

// Keeps a log of limited size by appending to one file and renaming it when the next entry would
// not fit. Append opens the file anew for each entry through OpenForAppend, which creates it on
// demand, so the same call also begins the new log after a rename. Append writes entries as given;
// LogSafeText is a separate step for the caller.
constexpr mode_t kDirectoryMode = 0700;
constexpr mode_t kFileMode = 0600;

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return home;
  const passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir == '/') return entry->pw_dir;
  return "";
}

// Makes every missing directory of the path's parent chain, each with mode 0700.
bool MakeParentDirectories(const std::string& path) {
  // The search starts at 1 to skip the root slash: /a/b/c.log makes /a, then /a/b, and leaves
  // c.log to the open.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string directory = path.substr(0, slash);
    if (mkdir(directory.c_str(), kDirectoryMode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::string LogSafeText(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    if (text[0] == '\n' || text[0] == '\t') {
      shown += text[0] == '\n' ? '\n' : ' ';
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = PrintableCharacterLength(text);
    shown.append(length == 0 ? std::string_view("?") : text.substr(0, length));
    // A length of 0 still drops one byte, so the loop moves on.
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return shown;
}

std::string PrintLog::DefaultPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (state != nullptr && *state == '/') {
    base = state;
  } else {
    const std::string home = HomeDirectory();
    if (home.empty()) return "";
    base = home + "/.local/state";
  }
  return base + "/brevanto/drucker.log";
}

int PrintLog::OpenForAppend() {
  // Non-blocking, so that a FIFO under the name cannot hold the print up.
  int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    if (!MakeParentDirectories(path_)) return -1;
    // O_EXCL makes this fail when the name has appeared since the first open.
    fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
              kFileMode);
  }
  if (fd < 0) return -1;
  struct stat info {};
  // Looks at the open descriptor, not the name, so the file checked is the one written.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

bool PrintLog::Append(std::string_view entry) {
  if (path_.empty()) return false;
  int fd = OpenForAppend();
  if (fd < 0) return false;
  struct stat info {};
  // An empty log is never rotated, so an entry above the limit still gets written. The limit is
  // 262144: 262000 bytes plus 200 rotate, plus 144 do not.
  if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size + static_cast<off_t>(entry.size()) > kRotateSize) {
    close(fd);
    const std::string older = path_ + ".1";
    if (rename(path_.c_str(), older.c_str()) != 0) return false;
    fd = OpenForAppend();
    if (fd < 0) return false;
  }
  const bool written = WriteAll(fd, entry) == 0;
  // close stands first so that it runs even after a failed write.
  return close(fd) == 0 && written;
}

}  // namespace brevanto
