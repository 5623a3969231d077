// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/host_directory.h"
#include "host/host_work_file.h"

namespace brevanto {

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// Where the extended attributes of the old file are read: its descriptor
// when it could be opened for reading, else its path (never following a link).
struct AttributeSource {
  int fd = -1;
  const std::string* path = nullptr;

  ssize_t List(char* names, std::size_t size) const {
    return fd >= 0 ? flistxattr(fd, names, size) : llistxattr(path->c_str(), names, size);
  }
  ssize_t Get(const char* name, void* value, std::size_t size) const {
    return fd >= 0 ? fgetxattr(fd, name, value, size) : lgetxattr(path->c_str(), name, value, size);
  }
};

// Calls fill(buffer, size) until the buffer is large enough (the value may
// grow between asking for its size and reading it); false when it fails.
template <typename Fill>
bool ReadGrowing(std::vector<char>& buffer, Fill fill) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t needed = fill(nullptr, 0);
    if (needed < 0) return false;
    buffer.resize(static_cast<std::size_t>(needed));
    if (needed == 0) return true;
    const ssize_t got = fill(buffer.data(), buffer.size());
    if (got >= 0) {
      buffer.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

// The names of the extended attributes, one after the other, each ended by a
// 0 byte; empty when there are none or the file system keeps none.
std::vector<std::string> AttributeNames(const AttributeSource& source) {
  std::vector<char> list;
  std::vector<std::string> names;
  if (!ReadGrowing(list, [&](char* data, std::size_t size) { return source.List(data, size); })) return names;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t length = strnlen(list.data() + at, list.size() - at);
    if (length > 0) names.emplace_back(list.data() + at, length);
    at += length + 1;
  }
  return names;
}

// Copies every extended attribute of the old file to the new one, as far as
// the process may set it (the access ACL only unless without_access_acl);
// removes an access ACL the new file has that the
// old one lacks (taken from the directory's default ACL when it was made).
void CopyExtendedAttributes(int to, const AttributeSource& from, bool without_access_acl) {
  bool has_access_acl = false;
  std::vector<char> value;
  for (const std::string& name : AttributeNames(from)) {
    if (name == kAccessAcl && without_access_acl) continue;
    if (name == kAccessAcl) has_access_acl = true;
    if (!ReadGrowing(value, [&](char* data, std::size_t size) { return from.Get(name.c_str(), data, size); })) continue;
    // Not every attribute may be set by every process (security.* and
    // trusted.* ask for privileges): those are left out.
    (void)fsetxattr(to, name.c_str(), value.data(), value.size(), 0);
  }
  if (!has_access_acl) (void)fremovexattr(to, kAccessAcl);
}

// The owner and the group of the old file, as far as the process may give
// them: root gives both; another process keeps the group when it belongs to
// it, and otherwise leaves the new file its own.
void KeepOwner(int fd, const struct stat& old_file) {
  if (fchown(fd, old_file.st_uid, old_file.st_gid) == 0) return;
  (void)fchown(fd, static_cast<uid_t>(-1), old_file.st_gid);
}

// The old file as it stands under the target's name now: its status, and a
// descriptor to read its attributes from (-1 when it cannot be opened for
// reading; its path serves then).
int OpenOldFile(const std::string& target, struct stat& st) {
  const int fd = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat opened {};
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_ino == st.st_ino &&
        opened.st_dev == st.st_dev) {
      st = opened;
      return fd;
    }
    close(fd);
  }
  return -1;
}

// What the target is: 0 with exists set for a regular file (st its status),
// 0 without for none or, with replace_link, a link; else the refusal's errno.
int ExaminedTarget(const std::string& target, bool replace_link, struct stat& st, bool& exists) {
  exists = false;
  if (lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISLNK(st.st_mode)) return replace_link ? 0 : ELOOP;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  exists = true;
  return 0;
}

// Gives the work file what the file it replaces has (see HostRewrite::Commit).
int KeepWhatTheTargetHas(int fd, const std::string& target, const HostRewrite::Finish& finish) {
  struct stat old_file {};
  bool exists = false;
  if (int error = ExaminedTarget(target, finish.replace_link, old_file, exists)) return error;
  if (!exists) return fchmod(fd, finish.mode.value_or(finish.new_file_mode)) == 0 ? 0 : errno;
  const int old_fd = OpenOldFile(target, old_file);
  KeepOwner(fd, old_file);
  CopyExtendedAttributes(fd, AttributeSource{old_fd, &target}, finish.owner_only);
  if (old_fd >= 0) close(old_fd);
  const mode_t kept = old_file.st_mode & (finish.owner_only ? S_IRWXU : 07777);
  // After the owner, whose change clears set-id bits; after the ACL, whose
  // mask it sets to the group bits (which were the old file's mask).
  return fchmod(fd, finish.mode.value_or(kept)) == 0 ? 0 : errno;
}

// Makes a rename in the directory durable, where the file system can.
void SyncDirectory(const std::string& host_dir) {
  const int fd = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

}  // namespace

HostRewrite::~HostRewrite() { Abandon(); }

HostRewrite::HostRewrite(HostRewrite&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      work_path_(std::move(other.work_path_)),
      device_(other.device_),
      inode_(other.inode_),
      marked_(other.marked_) {}

HostRewrite& HostRewrite::operator=(HostRewrite&& other) noexcept {
  if (this != &other) {
    Abandon();
    fd_ = std::exchange(other.fd_, -1);
    work_path_ = std::move(other.work_path_);
    device_ = other.device_;
    inode_ = other.inode_;
    marked_ = other.marked_;
  }
  return *this;
}

int HostRewrite::Opened(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    unlink(work_path_.c_str());
    return error;
  }
  fd_ = fd;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  return 0;
}

int HostRewrite::BeginAt(const std::string& work_path) {
  Abandon();
  work_path_ = work_path;
  int fd;
  do {
    fd = open(work_path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  return Opened(fd);
}

int HostRewrite::BeginBeside(const std::string& target) {
  Abandon();
  int fd = -1;
  if (int error = MakeWorkFile(target, work_path_, fd)) return error;
  // MakeWorkFile marks it in use; Commit takes the mark off before the move.
  marked_ = true;
  return Opened(fd);
}

int HostRewrite::OpenAgain(int flags) const {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  const std::string again = "/proc/self/fd/" + std::to_string(fd_);
  int fd;
  do {
    fd = open(again.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !Is(st) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    errno = EBADF;
    return -1;
  }
  return fd;
}

int HostRewrite::Commit(const std::string& target, const Finish& finish) {
  if (fd_ < 0) return EBADF;
  if (fsync(fd_) != 0) return errno;
  if (int error = KeepWhatTheTargetHas(fd_, target, finish)) return error;
  if (finish.modified) {
    const timespec times[2] = {*finish.modified, *finish.modified};
    if (futimens(fd_, times) != 0) return errno;
  }
  // Only the very file made here moves: whatever else stands under the work
  // name now (put there by someone else) is left alone.
  struct stat st {};
  if (lstat(work_path_.c_str(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode) || !Is(st)) return EACCES;
  // The mark is a lock of its own: a lock the caller takes for the move must not meet it.
  if (marked_) UnmarkWorkFile(fd_);
  marked_ = false;
  if (finish.before_move)
    if (int error = finish.before_move()) return error;
  if (rename(work_path_.c_str(), target.c_str()) != 0) return errno;
  Close();
  work_path_.clear();
  SyncDirectory(HostDirectoryOf(target));
  return 0;
}

void HostRewrite::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  marked_ = false;
}

void HostRewrite::Abandon() {
  if (fd_ < 0) return;
  struct stat st {};
  // Should the name have been taken over by something else meanwhile, that stays.
  const bool ours = lstat(work_path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && Is(st);
  Close();
  if (ours) unlink(work_path_.c_str());
  work_path_.clear();
}

int OwnLinkTarget(const std::string& link, std::string& followed) {
  followed.clear();
  struct stat st {};
  if (lstat(link.c_str(), &st) != 0) return errno;
  if (!S_ISLNK(st.st_mode)) return EINVAL;
  if (st.st_uid != geteuid()) return EACCES;
  std::string destination(PATH_MAX, '\0');
  const ssize_t length = readlink(link.c_str(), destination.data(), destination.size());
  if (length < 0) return errno;
  if (static_cast<std::size_t>(length) >= destination.size()) return ENAMETOOLONG;
  destination.resize(static_cast<std::size_t>(length));
  if (destination.empty()) return ENOENT;
  if (destination[0] != '/') destination = JoinHostPath(HostDirectoryOf(link), destination);
  if (lstat(destination.c_str(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) return EACCES;
  const std::string name = destination.substr(destination.rfind('/') + 1);
  char directory[PATH_MAX];
  if (realpath(HostDirectoryOf(destination).c_str(), directory) == nullptr) return errno;
  followed = JoinHostPath(directory, name);
  return 0;
}

int ReplaceHostFile(const std::string& target, std::string_view bytes, mode_t new_file_mode, bool replace_link) {
  // What cannot be replaced is refused before anything is made beside it.
  struct stat st {};
  bool exists = false;
  if (int error = ExaminedTarget(target, replace_link, st, exists)) return error;
  HostRewrite rewrite;
  if (int error = rewrite.BeginBeside(target)) return error;
  if (int error = rewrite.Write(bytes)) return error;
  HostRewrite::Finish finish;
  finish.new_file_mode = new_file_mode;
  finish.replace_link = replace_link;
  return rewrite.Commit(target, finish);
}

}  // namespace brevanto
