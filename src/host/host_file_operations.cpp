// SPDX-License-Identifier: GPL-3.0-or-later
// The file and directory operations of the host file system.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "host/host_directory.h"
#include "host/host_file.h"
#include "host/host_file_system.h"
#include "host/host_work_file.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"

namespace brevanto {

namespace {

// Renames without replacing an existing target.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  struct stat st {};
  if (lstat(to.c_str(), &st) == 0) return EEXIST;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Opens a file to lock it for a replacement: for writing where that is
// allowed, since only such a lock is exclusive; a link is followed only when
// follow_link is set. The descriptor closes; the lock stays with `lock`.
int LockForReplace(FileLockTable& locks, const std::string& host_path, bool follow_link,
                   std::shared_ptr<FileLock>& lock) {
  // Only a regular file is opened: opening a device may do something by itself.
  struct stat entry {};
  if ((follow_link ? stat(host_path.c_str(), &entry) : lstat(host_path.c_str(), &entry)) != 0)
    return DosErrorFromErrno(errno);
  if (!S_ISREG(entry.st_mode)) return dos::kAccessDenied;
  const int base = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow_link ? 0 : O_NOFOLLOW);
  int fd = open(host_path.c_str(), O_RDWR | base);
  if (fd < 0 && errno == EACCES) fd = open(host_path.c_str(), O_RDONLY | base);
  if (fd < 0) return errno == ELOOP ? dos::kAccessDenied : DosErrorFromErrno(errno);
  struct stat st {};
  int code = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? dos::kOk : dos::kAccessDenied;
  if (code == dos::kOk) code = locks.Lock(fd, (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY, lock);
  close(fd);
  return code;
}

}  // namespace

bool HostFileSystem::HeldByAnotherProgram(const std::string& host_path) {
  struct stat entry {};
  if (lstat(host_path.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode)) return false;
  int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  const bool held = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockedElsewhere(fd, locks_);
  close(fd);
  return held;
}

bool HostFileSystem::IsReadOnly(const Resolved& r) const {
  auto entry = DescribeHostEntry(HostPathOf(r), r.host_name, r.dos_name);
  return entry && (entry->attributes & kAttrReadOnly);
}

int HostFileSystem::Open(std::string_view path, OpenMode mode, std::unique_ptr<DosFile>& file) {
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (!r.exists()) return dos::kFileNotFound;
  if (r.is_root || r.dotted) return dos::kAccessDenied;
  if (mode != OpenMode::kRead && IsReadOnly(r)) return dos::kAccessDenied;
  int flags = mode == OpenMode::kRead ? O_RDONLY : mode == OpenMode::kWrite ? O_WRONLY : O_RDWR;
  return OpenHostFile(HostPathOf(r), flags, file, 0666, &locks_);
}

int HostFileSystem::Create(std::string_view path, std::unique_ptr<DosFile>& file) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (r.is_root || r.dotted || (r.exists() && IsReadOnly(r))) return dos::kAccessDenied;
  return OpenHostFile(HostPathOf(r), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, file, 0666, &locks_);
}

int HostFileSystem::FollowedLinkTarget(const RewriteTarget& target, std::string& link, std::string& followed) const {
  link.clear();
  followed.clear();
  if (!target.follow_own_link || target.path.empty()) return dos::kOk;
  Resolved r;
  if (int code = Resolve(target.path, r)) return code;
  if (!r.exists() || r.is_root || r.dotted) return dos::kOk;
  const std::string host = HostPathOf(r);
  struct stat st {};
  if (lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return dos::kOk;
  // Any other link in the file's place is refused, as links always were.
  if (OwnLinkTarget(host, followed) != 0) return dos::kAccessDenied;
  link = host;
  return dos::kOk;
}

int HostFileSystem::CreateWorkFile(std::string_view path, FileAccess access, const RewriteTarget& target,
                                   std::unique_ptr<DosFile>& file) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (r.is_root || r.dotted || (r.exists() && IsReadOnly(r))) return dos::kAccessDenied;
  const std::string host_path = HostPathOf(r);
  work_files_.erase(host_path);
  if (r.exists()) {
    if (HeldByAnotherProgram(host_path)) return dos::kSharingViolation;
    if (int error = RemoveLeftoverWorkFile(host_path))
      return error == EEXIST || error == EBUSY ? dos::kAccessDenied : DosErrorFromErrno(error);
  }
  MadeWorkFile made;
  made.owner_only = access == FileAccess::kOwnerOnly;
  made.new_file_mode = made.owner_only ? 0600 : NewFileMode();
  if (int code = FollowedLinkTarget(target, made.link, made.followed)) return code;
  const int code = made.followed.empty() ? MakeNamedWorkFile(host_path, made, file) : MakeFollowingWorkFile(made, file);
  if (code == dos::kOk) work_files_.emplace(host_path, std::move(made));
  return code;
}

int HostFileSystem::MakeFollowingWorkFile(MadeWorkFile& made, std::unique_ptr<DosFile>& file) {
  // Beside the file the link leads to, so that it moves within that file's
  // own directory; marked as in use as a work file of the host paths is.
  if (int error = made.rewrite.BeginBeside(made.followed)) return DosErrorFromErrno(error);
  const int fd = fcntl(made.rewrite.fd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return DosErrorFromErrno(errno);
  file = std::make_unique<HostFile>(fd);
  return dos::kOk;
}

int HostFileSystem::MakeNamedWorkFile(const std::string& host_path, MadeWorkFile& made,
                                      std::unique_ptr<DosFile>& file) {
  // Always a fresh file, made exclusively and never through a link, mode 0600
  // until it takes the target's place: whoever had an old file of that name
  // open cannot read the new contents through it.
  if (int error = made.rewrite.BeginAt(host_path))
    return error == EEXIST || error == ENOENT || error == ELOOP ? dos::kAccessDenied : DosErrorFromErrno(error);
  // The DOS file is a description of its own, locked as every file the
  // program writes; the rewrite's own descriptor holds no lock. OpenAgain
  // checked that it is the file made here, so it is locked as it is.
  const int fd = made.rewrite.OpenAgain(O_RDWR);
  if (fd < 0) return DosErrorFromErrno(errno);
  std::shared_ptr<FileLock> lock;
  if (int code = locks_.Lock(fd, true, lock)) {
    close(fd);
    return code;
  }
  file = std::make_unique<HostFile>(fd, std::move(lock));
  return dos::kOk;
}

int HostFileSystem::DiscardWorkFile(std::string_view path) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (r.is_root || r.dotted) return dos::kAccessDenied;
  const std::string host_path = HostPathOf(r);
  auto made = work_files_.find(host_path);
  if (made == work_files_.end()) return r.exists() ? dos::kAccessDenied : dos::kOk;
  return DiscardMadeWorkFile(made);
}

int HostFileSystem::DiscardMadeWorkFile(std::map<std::string, MadeWorkFile>::iterator made) {
  const HostRewrite& rewrite = made->second.rewrite;
  struct stat st {};
  int code = dos::kOk;
  if (lstat(rewrite.work_path().c_str(), &st) != 0) code = errno == ENOENT ? dos::kOk : DosErrorFromErrno(errno);
  else if (!S_ISREG(st.st_mode) || !rewrite.Is(st)) code = dos::kAccessDenied;
  // The rewrite goes with its entry, and with it the work file, if it is still the very one.
  work_files_.erase(made);
  return code;
}

DirectorySearch HostFileSystem::Find(std::string_view pattern, std::uint8_t attributes) {
  std::size_t split = pattern.find_last_of("\\/:");
  std::string_view dir_part = split == std::string_view::npos ? std::string_view() : pattern.substr(0, split + 1);
  std::string_view name_part = split == std::string_view::npos ? pattern : pattern.substr(split + 1);
  auto wanted = CanonicalDosName(name_part, true);
  if (!wanted) return DirectorySearch::Failed(name_part.empty() ? dos::kPathNotFound : dos::kNoMoreFiles);
  Resolved dir;
  int code = dir_part.empty() ? ResolveDirectory(".", dir) : ResolveDirectory(dir_part, dir);
  if (code) return DirectorySearch::Failed(code);
  const std::string host_dir = HostPathOf(dir);

  const std::uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
  std::vector<DosDirEntry> found;
  auto consider = [&](const std::string& host_path, const std::string& host_name, const std::string& dos_name) {
    if (!MatchesDosPattern(dos_name, *wanted)) return;
    auto entry = DescribeHostEntry(host_path, host_name, dos_name);
    if (entry && (entry->attributes & special & ~attributes) == 0) found.push_back(*entry);
  };
  if (!dir.is_root) {
    consider(host_dir, ".", ".");
    consider(HostDir(dir.drive, dir.host_dirs), "..", "..");
  }
  if (wanted->find_first_of("*?") == std::string::npos) {
    // A plain name matches one entry at most: looked up, not searched for.
    if (*wanted == "." || *wanted == "..") return DirectorySearch(std::move(found));
    const DirectoryProbe probe(host_dir);
    if (probe.listing_error()) return DirectorySearch::Failed(DosErrorFromErrno(probe.listing_error()));
    HostEntry entry;
    bool exists = false;
    if (int error = LookUpName(probe, host_dir, *wanted, true, entry, exists)) return DirectorySearch::Failed(error);
    if (exists) consider(JoinHostPath(host_dir, entry.host_name), entry.host_name, entry.dos_name);
    return DirectorySearch(std::move(found));
  }
  HostListingCache::Listing entries;
  if (int error = ListHostDirectory(host_dir, entries)) return DirectorySearch::Failed(DosErrorFromErrno(error));
  for (const auto& e : *entries) consider(JoinHostPath(host_dir, e.host_name), e.host_name, e.dos_name);
  return DirectorySearch(std::move(found));
}

int HostFileSystem::MakeDirectory(std::string_view path) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (r.exists() || r.dotted) return dos::kAccessDenied;
  if (mkdir(HostPathOf(r).c_str(), 0777) != 0) return DosErrorFromErrno(errno);
  return dos::kOk;
}

int HostFileSystem::RemoveDirectory(std::string_view path) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (!r.exists()) return dos::kPathNotFound;
  if (r.is_root || r.dotted) return dos::kAccessDenied;
  std::string host = HostPathOf(r);
  if (!IsHostDirectory(host)) return dos::kPathNotFound;
  std::vector<std::string> target = r.host_dirs;
  target.push_back(r.host_name);
  if (r.drive == current_drive_ && drives_[r.drive - 1].host_dirs == target) return dos::kCurrentDirectory;
  struct stat st {};
  if (lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return dos::kAccessDenied;
  if (rmdir(host.c_str()) != 0) return DosErrorFromErrno(errno);
  return dos::kOk;
}

void HostFileSystem::FollowRename(const Resolved& from, const Resolved& to, const std::string& new_host,
                                  const std::string& new_dos) {
  std::vector<std::string> old_chain = from.host_dirs;
  old_chain.push_back(from.host_name);
  Drive& drive = drives_[from.drive - 1];
  if (drive.host_dirs.size() < old_chain.size() ||
      !std::equal(old_chain.begin(), old_chain.end(), drive.host_dirs.begin()))
    return;
  std::vector<std::string> hosts = to.host_dirs, doses = to.dos_dirs;
  hosts.push_back(new_host);
  doses.push_back(new_dos);
  for (std::size_t i = old_chain.size(); i < drive.host_dirs.size(); ++i) {
    hosts.push_back(drive.host_dirs[i]);
    doses.push_back(drive.dos_dirs[i]);
  }
  drive.host_dirs = std::move(hosts);
  drive.dos_dirs = std::move(doses);
}

int HostFileSystem::Rename(std::string_view from_path, std::string_view to_path) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  Resolved from, to;
  if (int code = Resolve(from_path, from)) return code;
  if (!from.exists()) return dos::kFileNotFound;
  if (from.is_root || from.dotted) return dos::kAccessDenied;
  if (int code = Resolve(to_path, to))
    return code == dos::kInvalidDrive || code == dos::kDriveNotReady ? dos::kNotSameDevice : code;
  if (to.drive != from.drive) return dos::kNotSameDevice;
  if (to.is_root || to.dotted) return dos::kAccessDenied;
  bool same_entry = to.host_dirs == from.host_dirs && to.host_name == from.host_name;
  if (to.exists() && !same_entry) return dos::kAccessDenied;
  std::string new_host = DosNameToHost(to.dos_name);
  std::string source = HostPathOf(from);
  std::string target = JoinHostPath(HostDir(to.drive, to.host_dirs), new_host);
  if (source == target) return dos::kOk;
  if (HeldByAnotherProgram(source)) return dos::kSharingViolation;
  int error = same_entry ? (rename(source.c_str(), target.c_str()) == 0 ? 0 : errno) : RenameNoReplace(source, target);
  if (error) return DosErrorFromErrno(error);
  FollowRename(from, to, new_host, to.dos_name);
  return dos::kOk;
}

int HostFileSystem::Replace(std::string_view work_path, std::string_view target_path) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  Resolved work, target;
  if (int code = Resolve(work_path, work)) return code;
  if (work.is_root || work.dotted) return dos::kAccessDenied;
  auto made = work_files_.find(HostPathOf(work));
  // Only the file CreateWorkFile made moves: whatever else stands under the
  // work name now (a link, a file put there by someone else) is left alone.
  if (made == work_files_.end()) return work.exists() ? dos::kAccessDenied : dos::kFileNotFound;
  if (int code = Resolve(target_path, target)) return code;
  if (target.is_root || target.dotted) return dos::kAccessDenied;
  if (target.drive != work.drive) return dos::kNotSameDevice;
  std::string target_host = HostPathOf(target);
  HostRewrite::Finish finish;
  finish.new_file_mode = made->second.new_file_mode;
  finish.owner_only = made->second.owner_only;
  if (!made->second.followed.empty()) {
    // The link must still be the one followed, and lead to the same place.
    std::string followed;
    if (target_host != made->second.link || OwnLinkTarget(target_host, followed) != 0 ||
        followed != made->second.followed)
      return dos::kAccessDenied;
    target_host = followed;
  }
  struct stat st {};
  const bool target_is_file = lstat(target_host.c_str(), &st) == 0;
  if (target_is_file) {
    // Only a regular file is replaced. A link is refused too: the rename
    // would put the new file in place of the link, not of the file it leads
    // to, so neither of them changes.
    auto entry = DescribeHostEntry(target_host, target.host_name, target.dos_name);
    if (!S_ISREG(st.st_mode) || !entry || (entry->attributes & (kAttrDirectory | kAttrReadOnly)))
      return dos::kAccessDenied;
  }
  return MoveWorkFile(made, target_host, target_is_file, std::move(finish));
}

int HostFileSystem::MoveWorkFile(std::map<std::string, MadeWorkFile>::iterator made, const std::string& target_host,
                                 bool target_is_file, HostRewrite::Finish finish) {
  // Neither file may be open in another program. The work file is locked
  // before it takes the target's place, and while this program holds the
  // target that lock goes on with it: a reopen of the target then finds the new
  // file already held, and no other program gets in between.
  HostRewrite& rewrite = made->second.rewrite;
  const std::string work_host = rewrite.work_path();
  std::shared_ptr<FileLock> target_lock, work_lock;
  int lock_code = dos::kOk;
  finish.before_move = [&] {
    if (target_is_file) lock_code = LockForReplace(locks_, target_host, true, target_lock);
    if (lock_code == dos::kOk) lock_code = LockForReplace(locks_, work_host, false, work_lock);
    return lock_code == dos::kOk ? 0 : EAGAIN;
  };
  if (int error = rewrite.Commit(target_host, finish)) {
    if (lock_code != dos::kOk) return lock_code;
    return error == EACCES || error == ELOOP || error == EISDIR || error == EINVAL ? dos::kAccessDenied
                                                                                   : DosErrorFromErrno(error);
  }
  if (target_lock) target_lock->Carry(std::move(work_lock));
  work_files_.erase(made);
  return dos::kOk;
}

int HostFileSystem::Erase(std::string_view path) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (!r.exists()) return dos::kFileNotFound;
  if (r.is_root || r.dotted) return dos::kAccessDenied;
  std::string host = HostPathOf(r);
  auto entry = DescribeHostEntry(host, r.host_name, r.dos_name);
  struct stat st {};
  bool link = lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (!link && (!entry || (entry->attributes & (kAttrDirectory | kAttrReadOnly)))) return dos::kAccessDenied;
  if (!link && HeldByAnotherProgram(host)) return dos::kSharingViolation;
  if (unlink(host.c_str()) != 0) return DosErrorFromErrno(errno);
  work_files_.erase(host);
  return dos::kOk;
}

}  // namespace brevanto
