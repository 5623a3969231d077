// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/dos_error.h"

namespace brevanto {

HostFile::~HostFile() { Close(); }

int HostFile::Fail(int host_errno) {
  last_errno_ = host_errno;
  return DosErrorFromErrno(host_errno);
}

int HostFile::Read(void* buffer, std::size_t size, std::size_t& count) {
  count = 0;
  if (fd_ < 0) return Fail(EBADF);
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (count < size) {
    ssize_t n = pread(fd_, bytes + count, size - count, static_cast<off_t>(position_ + count));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      position_ += count;
      return Fail(errno);
    }
    if (n == 0) break;
    count += static_cast<std::size_t>(n);
  }
  position_ += count;
  return dos::kOk;
}

int HostFile::Write(const void* buffer, std::size_t size, std::size_t& count) {
  count = 0;
  if (fd_ < 0) return Fail(EBADF);
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (count < size) {
    ssize_t n = pwrite(fd_, bytes + count, size - count, static_cast<off_t>(position_ + count));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      position_ += count;
      return Fail(n < 0 ? errno : ENOSPC);
    }
    count += static_cast<std::size_t>(n);
  }
  position_ += count;
  return dos::kOk;
}

int HostFile::Seek(std::uint64_t position) {
  if (fd_ < 0) return Fail(EBADF);
  position_ = position;
  return dos::kOk;
}

int HostFile::Size(std::uint64_t& size) {
  if (fd_ < 0) return Fail(EBADF);
  struct stat st {};
  if (fstat(fd_, &st) != 0) return Fail(errno);
  size = static_cast<std::uint64_t>(st.st_size);
  return dos::kOk;
}

int HostFile::Sync() {
  if (fd_ < 0) return Fail(EBADF);
  if (fsync(fd_) != 0) return Fail(errno);
  return dos::kOk;
}

int HostFile::Close() {
  if (fd_ < 0) return dos::kOk;
  int fd = fd_;
  fd_ = -1;
  // Linux closes the descriptor even when close reports an error; never retry.
  const int result = close(fd);
  const int error = errno;
  lock_.reset();  // after the close: the lock outlasts every write through fd
  if (result != 0 && error != EINTR) return Fail(error);
  return dos::kOk;
}

int OpenHostFile(const std::string& host_path, int flags, std::unique_ptr<DosFile>& file, mode_t mode,
                 FileLockTable* locks) {
  int fd;
  // A locked file is emptied only once its lock is held.
  const bool truncate = locks != nullptr && (flags & O_TRUNC) != 0;
  if (truncate) flags &= ~O_TRUNC;
  // Without waiting: a named pipe would hold the open until someone writes.
  do {
    fd = open(host_path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  // A link where no link may be followed is refused like anything that is no file.
  if (fd < 0) return errno == ELOOP && (flags & O_NOFOLLOW) ? dos::kAccessDenied : DosErrorFromErrno(errno);
  // Only regular files are files here: a directory, a pipe or a device is
  // refused as DOS refuses a directory.
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return dos::kAccessDenied;
  }
  std::shared_ptr<FileLock> lock;
  if (locks != nullptr) {
    if (int code = locks->Lock(fd, (flags & O_ACCMODE) != O_RDONLY, lock)) {
      close(fd);
      return code;
    }
    if (truncate && ftruncate(fd, 0) != 0) {
      const int error = errno;
      close(fd);
      return DosErrorFromErrno(error);
    }
  }
  file = std::make_unique<HostFile>(fd, std::move(lock));
  return dos::kOk;
}

}  // namespace brevanto
