// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>
#include <memory>
#include <string>

#include "platform/dos_file_system.h"
#include "platform/file_lock.h"

namespace brevanto {

// An open host file descriptor as a DosFile; reads and writes at the tracked
// position with pread and pwrite, retrying short transfers.
class HostFile : public DosFile {
 public:
  // lock: the lock held on the file while it is open (none for an unlocked file).
  explicit HostFile(int fd, std::shared_ptr<FileLock> lock = nullptr) : fd_(fd), lock_(std::move(lock)) {}
  ~HostFile() override;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  int Read(void* buffer, std::size_t size, std::size_t& count) override;
  int Write(const void* buffer, std::size_t size, std::size_t& count) override;
  int Seek(std::uint64_t position) override;
  std::uint64_t Position() const override { return position_; }
  int Size(std::uint64_t& size) override;
  int Sync() override;
  int Close() override;
  int LastHostError() const override { return last_errno_; }

 private:
  int Fail(int host_errno);
  int fd_;
  std::shared_ptr<FileLock> lock_;
  std::uint64_t position_ = 0;
  int last_errno_ = 0;
};

// Opens a host path with open(2) flags (and the mode a new file gets, less the
// umask); 0 and the file, or a DOS error code. Only a regular file opens (also
// behind a link, unless the flags hold O_NOFOLLOW); a directory, a named pipe, a
// device or a link not to be followed gives kAccessDenied, without waiting for
// the other end of a pipe.
//
// With a lock table, the file is locked before anything of it changes (a
// truncating open empties it only once the lock is held): exclusively when it
// is opened for writing, shared for reading. A file another program holds
// gives kSharingViolation and stays as it was.
int OpenHostFile(const std::string& host_path, int flags, std::unique_ptr<DosFile>& file, mode_t mode = 0666,
                 FileLockTable* locks = nullptr);

}  // namespace brevanto
