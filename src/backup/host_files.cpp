/*
 * Provides the steps for replacing a file while its old content stays in place until the new one
 * is complete. MakeWorkFile opens a temporary file beside the target, WriteAll fills it, and after
 * the caller's rename SyncDirectoryOf makes the changed directory entry durable. ReadWholeFile
 * loads a regular file into memory.
 */
#include "backup/host_files.h"

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

int ReadWholeFile(const std::string& path, std::string& data, struct stat& st) {
  data.clear();
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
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

// The work file lies in the target's own directory, so that a rename over the target stays within
// one file system. mkostemp replaces the X's in place, which leaves the real name in work_path;
// the descriptor and the file then belong to the caller.
int MakeWorkFile(const std::string& target, std::string& work_path, int& fd) {
  // The dot and the random tail make the work name 8 bytes longer than the
  // target's: a name as long as the directory allows is cut to leave room.
  constexpr std::size_t kWorkNameExtra = 8;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0: the whole target is the name.
  std::string name = target.substr(target.rfind('/') + 1);
  if (name.size() + kWorkNameExtra > NAME_MAX) name.resize(NAME_MAX - kWorkNameExtra);
  std::string dir = DirectoryOf(target);
  work_path = (dir == "/" ? "" : dir) + "/." + name + "-XXXXXX";
  fd = mkostemp(work_path.data(), O_CLOEXEC);
  return fd < 0 ? errno : 0;
}

int SyncDirectoryOf(const std::string& path) {
  int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  close(fd);
  return error;
}
