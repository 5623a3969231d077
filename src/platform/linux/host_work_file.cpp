#include "platform/linux/host_work_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
