// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>

#include "platform/dos_error.h"

namespace brevanto {

namespace {

// The whole file, however long it grows.
struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  lock.l_pid = 0;  // must be 0 for open-file-description locks
  return lock;
}

// Sets a lock without waiting; 0 or the errno.
int SetLock(int fd, short type) {
  struct flock lock = WholeFile(type);
  int result;
  do {
    result = fcntl(fd, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// File systems that keep no locks say so with one of these; EINVAL also comes
// from kernels without open-file-description locks.
bool LockingUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL || error == ENOSYS;
}

bool HeldByAnother(int error) { return error == EAGAIN || error == EACCES; }

// A descriptor of its own for the lock: its open file description stays, and so
// does the lock, whatever happens to the descriptor the file was opened with.
// An exclusive lock needs one open for writing, which the opener's descriptor
// is. For a shared lock the file is opened anew for writing where that is
// allowed, so that the lock can become exclusive later; otherwise the
// opener's description is shared.
int LockDescriptor(int fd, bool exclusive) {
  if (!exclusive) {
    const std::string again = "/proc/self/fd/" + std::to_string(fd);
    int writable = open(again.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (writable >= 0) {
      struct stat a {
      }, b{};
      if (fstat(fd, &a) == 0 && fstat(writable, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return writable;
      close(writable);
    }
  }
  return fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

bool OpenForWriting(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

FileLock::~FileLock() {
  if (lock_fd_ >= 0) close(lock_fd_);
}

std::shared_ptr<FileLock> FileLockTable::Held(dev_t device, ino_t inode) {
  auto it = locks_.find({device, inode});
  if (it == locks_.end()) return nullptr;
  std::shared_ptr<FileLock> lock = it->second.lock();
  if (!lock) locks_.erase(it);
  return lock;
}

int FileLockTable::Lock(int fd, bool exclusive, std::shared_ptr<FileLock>& lock) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return DosErrorFromErrno(errno);
  if (std::shared_ptr<FileLock> held = Held(st.st_dev, st.st_ino)) {
    if (exclusive && !held->exclusive_ && held->enforced_) {
      // Turned exclusive in place, on the same description, so that the file
      // is never unlocked on the way.
      if (!OpenForWriting(held->lock_fd_)) return dos::kSharingViolation;
      const int error = SetLock(held->lock_fd_, F_WRLCK);
      if (HeldByAnother(error)) return dos::kSharingViolation;
      if (error != 0 && !LockingUnsupported(error)) return DosErrorFromErrno(error);
      if (error == 0) held->exclusive_ = true;
    }
    lock = std::move(held);
    return dos::kOk;
  }
  const int lock_fd = LockDescriptor(fd, exclusive);
  if (lock_fd < 0) return DosErrorFromErrno(errno);
  const int error = SetLock(lock_fd, exclusive ? F_WRLCK : F_RDLCK);
  if (error != 0 && !LockingUnsupported(error)) {
    close(lock_fd);
    return HeldByAnother(error) ? dos::kSharingViolation : DosErrorFromErrno(error);
  }
  lock = std::make_shared<FileLock>(st.st_dev, st.st_ino, lock_fd, exclusive, error == 0);
  locks_[{st.st_dev, st.st_ino}] = lock;
  return dos::kOk;
}

bool LockedElsewhere(int fd, FileLockTable& own) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  // A file this program holds: an exclusive lock of its own leaves room for no
  // other, and a shared one cannot be told from another program's.
  if (own.Held(st.st_dev, st.st_ino)) return false;
  struct flock probe = WholeFile(F_WRLCK);
  if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

}  // namespace brevanto
