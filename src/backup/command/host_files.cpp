#include "backup/command/host_files.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/linux/host_directory.h"
#include "platform/linux/host_work_file.h"

int ReadWholeFile(const std::string& path, std::string& data, struct stat& st, bool follow_links) {
  data.clear();
  int fd = open(path.c_str(), O_RDONLY | (follow_links ? 0 : O_NOFOLLOW) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  } else {
    char buffer[64 * 1024];
    for (;;) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) {
        data.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        error = errno;
        break;
      }
    }
  }
  close(fd);
  return error;
}

int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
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
  std::string dir = DirectoryOf(target);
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

int SameContents(const std::string& path, int fd, bool& same) {
  same = false;
  int other = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (other < 0) return errno;
  int error = 0;
  if (lseek(fd, 0, SEEK_SET) != 0) error = errno;
  constexpr std::size_t kChunk = 64 * 1024;
  std::string a(kChunk, '\0'), b(kChunk, '\0');
  auto read_full = [](int from, std::string& into, std::size_t& got) {
    got = 0;
    while (got < into.size()) {
      ssize_t n = read(from, into.data() + got, into.size() - got);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      got += static_cast<std::size_t>(n);
    }
    return 0;
  };
  while (!error) {
    std::size_t got_a = 0, got_b = 0;
    if ((error = read_full(fd, a, got_a)) || (error = read_full(other, b, got_b))) break;
    if (got_a != got_b || a.compare(0, got_a, b, 0, got_b) != 0) break;
    if (got_a < kChunk) {
      same = true;
      break;
    }
  }
  close(other);
  return error;
}

int SyncDirectoryOf(const std::string& path) {
  int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Some file systems cannot sync a directory and answer EINVAL; that counts as success.
  int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  close(fd);
  return error;
}
