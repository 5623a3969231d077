// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace brevanto {

// Advisory locks that keep a second program away from a file this one has
// open, as DOS file sharing does: a file open for writing is locked
// exclusively, a file open for reading shared, so that readers may share it
// with other readers but never with a writer. The locks are open-file-
// description locks (fcntl F_OFD_SETLK), which NFSv4 and SMB mounts honour and
// which, unlike plain record locks, are not dropped when some other descriptor
// of the file is closed.
//
// Every lock belongs to one FileLockTable, which stands for one program: the
// program's own further opens of a file it holds share the lock it has (by
// device and inode, whatever path they come by) instead of colliding with it,
// and the lock lasts until the last of them is closed.
class FileLock {
 public:
  FileLock(dev_t device, ino_t inode, int lock_fd, bool exclusive, bool enforced)
      : device_(device), inode_(inode), lock_fd_(lock_fd), exclusive_(exclusive), enforced_(enforced) {}
  ~FileLock();  // closes the lock's own descriptor, which releases the lock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }
  bool exclusive() const { return exclusive_; }
  // False where the file system keeps no locks (the file is used unlocked).
  bool enforced() const { return enforced_; }

  // Keeps another lock (the file that took this one's place by a rename) for
  // as long as this one is held.
  void Carry(std::shared_ptr<FileLock> successor) { successors_.push_back(std::move(successor)); }

 private:
  friend class FileLockTable;
  dev_t device_;
  ino_t inode_;
  int lock_fd_;
  bool exclusive_;
  bool enforced_;
  std::vector<std::shared_ptr<FileLock>> successors_;
};

class FileLockTable {
 public:
  // Locks the file behind fd, an open descriptor of a regular file, for as long
  // as the lock handed out (or a copy of it) lives; closing fd itself does not
  // release it. A file this table holds already shares that lock (a shared one
  // becomes exclusive when exclusive is asked for and no other program reads
  // the file). Returns 0, or kSharingViolation when another program holds a lock
  // that excludes this one. Where the file system cannot lock (ENOLCK,
  // EOPNOTSUPP), the file is used without a lock: 0 and a lock that is not
  // enforced.
  int Lock(int fd, bool exclusive, std::shared_ptr<FileLock>& lock);
  // The lock this table holds on a file, or none.
  std::shared_ptr<FileLock> Held(dev_t device, ino_t inode);

 private:
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FileLock>> locks_;
};

// Whether another program (any lock but those of `own`) holds a lock on the
// file behind fd; false where the file system keeps no locks.
bool LockedElsewhere(int fd, FileLockTable& own);

}  // namespace brevanto
