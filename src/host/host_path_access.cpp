// SPDX-License-Identifier: GPL-3.0-or-later
// The host-path calls of the host file system: what brevanto-command, which
// keeps the host names of the files it saves and brings back, does on them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "host/host_directory.h"
#include "host/host_file.h"
#include "host/host_file_system.h"
#include "host/host_work_file.h"
#include "platform/dos_error.h"

namespace brevanto {

namespace {

// Builds the status from a stat result already taken; the path is needed as well because the write
// check asks the system about the name, not about st.
HostEntryStatus StatusOf(const struct stat& st, const std::string& host_path) {
  HostEntryStatus status;
  using Kind = HostEntryStatus::Kind;
  status.kind = S_ISREG(st.st_mode)   ? Kind::kFile
                : S_ISDIR(st.st_mode) ? Kind::kDirectory
                : S_ISLNK(st.st_mode) ? Kind::kLink
                                      : Kind::kOther;
  status.device = st.st_dev;
  status.inode = st.st_ino;
  // The mask keeps the permission, set-id and sticky bits and drops the file type: 0100644 becomes
  // 0644.
  status.permissions = st.st_mode & 07777;
  status.modified = st.st_mtim;
  // Either test suffices. A mode such as 0444 counts as read-only even for root, whom access would
  // let write; access catches a file with write bits that this process may not use. access follows
  // links, so for a link it judges the target, and a dangling link comes out read-only.
  status.read_only = (st.st_mode & 0222) == 0 || access(host_path.c_str(), W_OK) != 0;
  return status;
}

}  // namespace

// On failure the caller's status is left as it was.
int HostFileSystem::StatHost(std::string_view host_path, bool follow_link, HostEntryStatus& status) {
  const std::string path(host_path);
  struct stat st {};
  if ((follow_link ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) return DosErrorFromErrno(errno);
  status = StatusOf(st, path);
  return dos::kOk;
}

// The old entries go first, so a failed listing leaves the vector empty.
int HostFileSystem::ListHost(std::string_view host_dir, std::vector<HostListingEntry>& entries) {
  entries.clear();
  const std::string dir(host_dir);
  std::vector<HostEntry> listed;
  if (int error = ReadHostDirectory(dir, listed)) return DosErrorFromErrno(error);
  for (HostEntry& entry : listed) {
    const std::string path = JoinHostPath(dir, entry.host_name);
    struct stat st {};
    // An entry removed since the directory was read is left out rather than failing the whole
    // listing.
    if (lstat(path.c_str(), &st) != 0) continue;
    entries.push_back({std::move(entry.host_name), std::move(entry.dos_name), StatusOf(st, path)});
  }
  return dos::kOk;
}

int HostFileSystem::OpenHostForReading(std::string_view host_path, std::unique_ptr<DosFile>& file) {
  // With O_NOFOLLOW a link as the last part of the path is refused; links in the directories
  // before it are still followed.
  return OpenHostFile(std::string(host_path), O_RDONLY | O_NOFOLLOW, file, 0666, &locks_);
}

int HostFileSystem::MakeHostDirectory(std::string_view host_path) {
  // As the first local, the guard is destroyed last, after mkdir has run and errno has been turned
  // into the return value.
  const HostListingCache::ForgetAfterWrite forget(listings_);
  return mkdir(std::string(host_path).c_str(), 0777) == 0 ? dos::kOk : DosErrorFromErrno(errno);
}

int HostFileSystem::CreateHostWorkFile(std::string_view host_target, std::string& work_host_path,
                                       std::unique_ptr<DosFile>& file) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  MadeWorkFile made;
  if (int error = made.rewrite.BeginBeside(std::string(host_target))) return DosErrorFromErrno(error);
  // A second descriptor of the same open file: the rewrite's own keeps it
  // marked as in use, and its inode taken, until it is moved or discarded.
  const int fd = fcntl(made.rewrite.fd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return DosErrorFromErrno(errno);
  work_host_path = made.rewrite.work_path();
  // emplace would keep an entry already stored under this path and not store the new one, so a
  // leftover goes first.
  work_files_.erase(work_host_path);
  work_files_.emplace(work_host_path, std::move(made));
  file = std::make_unique<HostFile>(fd);
  return dos::kOk;
}

int HostFileSystem::ReplaceWithHostWorkFile(std::string_view work_host_path, std::string_view host_target,
                                            std::optional<std::uint32_t> permissions, const timespec* modified) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  const std::string work_host(work_host_path), target_host(host_target);
  auto made = work_files_.find(work_host);
  // The path is looked up as text, so it must be spelled exactly as CreateHostWorkFile returned
  // it.
  if (made == work_files_.end()) return dos::kAccessDenied;
  struct stat st {};
  bool target_is_file = false;
  // lstat judges a link itself: it passes, but target_is_file stays false. A missing target passes
  // too, while a directory or device is refused.
  if (lstat(target_host.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return dos::kAccessDenied;
    target_is_file = S_ISREG(st.st_mode);
  } else if (errno != ENOENT) {
    return DosErrorFromErrno(errno);
  }
  HostRewrite::Finish finish;
  if (permissions) finish.mode = static_cast<mode_t>(*permissions);
  finish.modified = modified;
  finish.replace_link = true;
  return MoveWorkFile(made, target_host, target_is_file, std::move(finish));
}

int HostFileSystem::DiscardHostWorkFile(std::string_view work_host_path) {
  const HostListingCache::ForgetAfterWrite forget(listings_);
  auto made = work_files_.find(std::string(work_host_path));
  if (made == work_files_.end()) return dos::kAccessDenied;
  return DiscardMadeWorkFile(made);
}

std::uint32_t HostFileSystem::NewFilePermissions() const { return NewFileMode(); }

}  // namespace brevanto
