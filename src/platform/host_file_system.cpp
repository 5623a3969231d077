/*
 * Carries out DOS file and directory calls on host directories, each drive letter standing for one
 * root directory. A path goes through Resolve, which matches its components against the host's
 * entries and fills a Resolved; HostPathOf turns that into the path for the system call, and the
 * outcome comes back as a DOS error code. Each drive keeps its current directory as two parallel
 * chains, host_dirs with the host spelling and dos_dirs with the DOS names. ChangeDirectory and
 * FollowRename always set both together, since relative paths start from them.
 */
#include "platform/host_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "platform/host_directory.h"
#include "platform/host_file.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Components are kept as written: "." and "..", letter case and invalid names are left for Resolve
// to deal with.
struct ParsedPath {
  int drive = 0;  // 0: none given
  bool absolute = false;
  std::vector<std::string> components;
};

// Splits a DOS path into drive, root flag and components. Fails with
// kInvalidDrive for a drive prefix that is not a letter.
int ParseDosPath(std::string_view path, ParsedPath& out) {
  if (path.size() >= 2 && path[1] == ':') {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    if (letter < 'A' || letter > 'Z') return dos::kInvalidDrive;
    out.drive = letter - 'A' + 1;
    path.remove_prefix(2);
  }
  // Tested after the drive prefix is gone, so "C:FOO" is relative to the current directory of C
  // while "C:\FOO" starts at its root.
  out.absolute = !path.empty() && IsSeparator(path[0]);
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    // Empty pieces are dropped, so doubled and trailing separators do not matter: "c:\a\\b\" gives
    // drive 3, absolute, and the components a and b.
    if (end > i) out.components.emplace_back(path.substr(i, end - i));
    i = end + 1;
  }
  return dos::kOk;
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Makes a rename in the directory durable, where the file system can.
void SyncDirectory(const std::string& host_dir) {
  // A rename changes the directory, not the file, so it is the directory that must be flushed; a
  // read-only descriptor is enough for fsync.
  int fd = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Renames without replacing an existing target.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL and ENOSYS can mean that the file system or the kernel does not know the flag, so the
  // plain way below is tried. EINVAL also comes from moving a directory into itself; the plain
  // rename then fails with it again.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  struct stat st {};
  // lstat, not stat, so that a link pointing nowhere still counts as an existing target.
  if (lstat(to.c_str(), &st) == 0) return EEXIST;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// In a directory that cannot be listed, the entry a DOS name stands for when
// its host name is that name in upper or in lower case.
std::vector<HostEntry> ProbeUnlistable(const std::string& dir, const std::string& dos_name) {
  std::string upper = DosNameToHost(dos_name);
  std::string lower = upper;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string& host : {upper, lower}) {
    struct stat st {};
    // lstat needs only search permission on the directory, not the read permission that listing
    // takes. The upper-case spelling wins when both exist.
    if (lstat(Join(dir, host).c_str(), &st) == 0) return {HostEntry{host, dos_name}};
  }
  return {};
}

}  // namespace

// An entry that cannot be described counts as not read-only here; Replace and Erase make their own
// test, which refuses such an entry unless Erase finds it to be a link.
bool HostFileSystem::IsReadOnly(const Resolved& r) const {
  auto entry = DescribeHostEntry(HostPathOf(r), r.host_name, r.dos_name);
  return entry && (entry->attributes & kAttrReadOnly);
}

// Drives 1 and 2 (A and B) exist even without a root; ReadyRoot then reports them as not ready
// rather than invalid.
bool HostFileSystem::DriveExists(int drive) const {
  if (drive < 1 || drive > 26) return false;
  return drive <= 2 || !drives_[drive - 1].root.empty();
}

std::string HostFileSystem::DriveRoot(int drive) const {
  return drive >= 1 && drive <= 26 ? drives_[drive - 1].root : std::string();
}

// Drive 0 means the current drive. The root is looked at on every call, so a directory that
// disappears later turns the drive into one that is not ready.
int HostFileSystem::ReadyRoot(int drive, std::string& root) const {
  if (drive == 0) drive = current_drive_;
  if (!DriveExists(drive)) return dos::kInvalidDrive;
  root = drives_[drive - 1].root;
  if (root.empty() || !IsHostDirectory(root)) return dos::kDriveNotReady;
  return dos::kOk;
}

// The drive must already be known to lie in 1 to 26, as it is used as an index unchecked.
std::string HostFileSystem::HostDir(int drive, const std::vector<std::string>& host_dirs) const {
  std::string dir = drives_[drive - 1].root;
  for (const auto& part : host_dirs) dir = Join(dir, part);
  return dir;
}

std::string HostFileSystem::HostPathOf(const Resolved& r) const {
  std::string dir = HostDir(r.drive, r.host_dirs);
  if (r.is_root) return dir;
  // An empty host_name marks an entry Resolve did not find; its host name is then made from the
  // DOS name, which is how new files and directories get theirs.
  return Join(dir, r.host_name.empty() ? DosNameToHost(r.dos_name) : r.host_name);
}

// Drive 3 with DOS and BIN and the last name A.TXT gives "C:\DOS\BIN\A.TXT"; with no directories
// and no last name it gives "C:\".
std::string HostFileSystem::DosPathOf(int drive, const std::vector<std::string>& dos_dirs,
                                      const std::string& last) const {
  std::string path(1, static_cast<char>('A' + drive - 1));
  path += ":\\";
  for (std::size_t i = 0; i < dos_dirs.size(); ++i) path += (i ? "\\" : "") + dos_dirs[i];
  if (!last.empty()) path += (dos_dirs.empty() ? "" : "\\") + last;
  return path;
}

// Succeeds in three shapes: the root (is_root), an entry found (host_name set), or a missing last
// component whose parent exists (host_name empty, dos_name set). A missing component before the
// last is an error, so callers that create something can rely on the parent.
int HostFileSystem::Resolve(std::string_view path, Resolved& out) const {
  ParsedPath parsed;
  if (int code = ParseDosPath(path, parsed)) return code;
  out = Resolved{};
  out.drive = parsed.drive ? parsed.drive : current_drive_;
  std::string root;
  if (int code = ReadyRoot(out.drive, root)) return code;
  std::vector<std::string> hosts, doses;
  if (!parsed.absolute) {
    hosts = drives_[out.drive - 1].host_dirs;
    doses = drives_[out.drive - 1].dos_dirs;
  }
  for (std::size_t i = 0; i < parsed.components.size(); ++i) {
    bool last = i + 1 == parsed.components.size();
    auto name = CanonicalDosName(parsed.components[i]);
    if (!name) return dos::kPathNotFound;
    if (*name == "." || *name == "..") {
      if (*name == "..") {
        if (hosts.empty()) return dos::kPathNotFound;  // never above the root
        hosts.pop_back();
        doses.pop_back();
      }
      // Remembers that the path ended in "." or "..". The result then names a real directory, for
      // instance DOS for "." inside \DOS, and the flag lets callers refuse to open, rename or
      // delete it by that spelling.
      out.dotted = last;
      continue;
    }
    std::string dir = HostDir(out.drive, hosts);
    std::vector<HostEntry> entries;
    const HostEntry* entry = nullptr;
    if (int error = ReadHostDirectory(dir, entries)) {
      if (error != EACCES) return error == ENOENT || error == ENOTDIR ? dos::kPathNotFound : DosErrorFromErrno(error);
      // A directory that may be passed but not listed: try the name as it is written.
      entries = ProbeUnlistable(dir, *name);
      // Without a listing, a name that is not found cannot be told from one spelled in mixed case,
      // so the last component is answered with access denied instead of being offered as a new
      // name.
      if (entries.empty()) return last ? dos::kAccessDenied : dos::kPathNotFound;
    }
    entry = FindByDosName(entries, *name);
    if (!entry) {
      if (!last) return dos::kPathNotFound;
      // The chains hold only the parent directories at this point, which is what host_dirs and
      // dos_dirs mean in a Resolved.
      out.host_dirs = std::move(hosts);
      out.dos_dirs = std::move(doses);
      out.dos_name = *name;
      return dos::kOk;
    }
    if (!last && !IsHostDirectory(Join(dir, entry->host_name))) return dos::kPathNotFound;
    hosts.push_back(entry->host_name);
    doses.push_back(entry->dos_name);
  }
  // Nothing left in the chain means the root itself, reached by "\" or by something like
  // "\DOS\..".
  if (hosts.empty()) {
    out.is_root = true;
    return dos::kOk;
  }
  // The last link of the chain is the entry itself; it is taken off so that host_dirs again ends
  // at the parent.
  out.host_name = hosts.back();
  out.dos_name = doses.back();
  hosts.pop_back();
  doses.pop_back();
  out.host_dirs = std::move(hosts);
  out.dos_dirs = std::move(doses);
  return dos::kOk;
}

int HostFileSystem::ResolveDirectory(std::string_view path, Resolved& out) const {
  if (int code = Resolve(path, out)) return code;
  if (!out.exists() || !IsHostDirectory(HostPathOf(out))) return dos::kPathNotFound;
  return dos::kOk;
}

// Does not ask for a ready drive: the path comes from the stored chain alone, so a drive without a
// root still answers with its root path.
int HostFileSystem::CurrentDirectoryOf(int drive, std::string& path) const {
  if (drive == 0) drive = current_drive_;
  if (!DriveExists(drive)) return dos::kInvalidDrive;
  path = DosPathOf(drive, drives_[drive - 1].dos_dirs, "");
  return dos::kOk;
}

int HostFileSystem::ChangeDirectory(std::string_view path) {
  // A bare "D:" only switches the current drive and leaves the directory of D as it was.
  if (path.size() == 2 && path[1] == ':') {
    ParsedPath parsed;
    if (int code = ParseDosPath(path, parsed)) return code;
    std::string root;
    if (int code = ReadyRoot(parsed.drive, root)) return code;
    current_drive_ = parsed.drive;
    return dos::kOk;
  }
  if (path.empty()) return dos::kPathNotFound;
  Resolved r;
  if (int code = ResolveDirectory(path, r)) return code;
  Drive& drive = drives_[r.drive - 1];
  drive.host_dirs = r.host_dirs;
  drive.dos_dirs = r.dos_dirs;
  // For the root both chains stay empty. Otherwise the directory's own name is added, because a
  // Resolved keeps it apart from its parents.
  if (!r.is_root) {
    drive.host_dirs.push_back(r.host_name);
    drive.dos_dirs.push_back(r.dos_name);
  }
  // A path with a drive prefix switches the drive as well, but only once the directory has been
  // found, so a failed call changes nothing.
  if (path.size() >= 2 && path[1] == ':') current_drive_ = r.drive;
  return dos::kOk;
}

// The last component may be missing, but the directories before it must exist. Names come back in
// their DOS form, relative parts resolved.
int HostFileSystem::FullPath(std::string_view path, std::string& full) const {
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  full = DosPathOf(r.drive, r.dos_dirs, r.is_root ? "" : r.dos_name);
  return dos::kOk;
}

int HostFileSystem::HostPath(std::string_view path, std::string& host) const {
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  host = HostPathOf(r);
  return dos::kOk;
}

int HostFileSystem::Open(std::string_view path, OpenMode mode, std::unique_ptr<DosFile>& file) {
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (!r.exists()) return dos::kFileNotFound;
  if (r.is_root || r.dotted) return dos::kAccessDenied;
  if (mode != OpenMode::kRead && IsReadOnly(r)) return dos::kAccessDenied;
  int flags = mode == OpenMode::kRead ? O_RDONLY : mode == OpenMode::kWrite ? O_WRONLY : O_RDWR;
  return OpenHostFile(HostPathOf(r), flags, file);
}

int HostFileSystem::Create(std::string_view path, std::unique_ptr<DosFile>& file) {
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  // Read-only is tested only for an entry that exists. An existing file is opened under its
  // present host spelling, so creating it again does not add a second file differing in case.
  if (r.is_root || r.dotted || (r.exists() && IsReadOnly(r))) return dos::kAccessDenied;
  return OpenHostFile(HostPathOf(r), O_RDWR | O_CREAT | O_TRUNC, file);
}

DirectorySearch HostFileSystem::Find(std::string_view pattern, std::uint8_t attributes) {
  std::size_t split = pattern.find_last_of("\\/:");
  // The separator stays with the directory part: "\*.*" must give "\" (the root) and "C:*.*" must
  // give "C:" (the current directory of C).
  std::string_view dir_part = split == std::string_view::npos ? std::string_view() : pattern.substr(0, split + 1);
  std::string_view name_part = split == std::string_view::npos ? pattern : pattern.substr(split + 1);
  auto wanted = CanonicalDosName(name_part, true);
  if (!wanted) return DirectorySearch::Failed(name_part.empty() ? dos::kPathNotFound : dos::kNoMoreFiles);
  Resolved dir;
  int code = dir_part.empty() ? ResolveDirectory(".", dir) : ResolveDirectory(dir_part, dir);
  if (code) return DirectorySearch::Failed(code);
  std::string host_dir = HostPathOf(dir);
  std::vector<HostEntry> entries;
  if (int error = ReadHostDirectory(host_dir, entries)) return DirectorySearch::Failed(DosErrorFromErrno(error));

  const std::uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
  std::vector<DosDirEntry> found;
  auto consider = [&](const std::string& host_path, const std::string& host_name, const std::string& dos_name) {
    if (!MatchesDosPattern(dos_name, *wanted)) return;
    auto entry = DescribeHostEntry(host_path, host_name, dos_name);
    // Hidden, system and directory entries appear only when asked for, and an entry with several
    // of these needs all of them in the request. With attributes 0 only entries with none of the
    // three pass; other attributes never exclude one.
    if (entry && (entry->attributes & special & ~attributes) == 0) found.push_back(*entry);
  };
  if (!dir.is_root) {
    consider(host_dir, ".", ".");
    // host_dirs leaves out the directory's own name, so it leads to the parent.
    consider(HostDir(dir.drive, dir.host_dirs), "..", "..");
  }
  // Sorting by host name makes the result independent of the order in which the host lists the
  // entries.
  std::sort(entries.begin(), entries.end(), [](const HostEntry& a, const HostEntry& b) { return a.host_name < b.host_name; });
  for (const auto& e : entries) consider(Join(host_dir, e.host_name), e.host_name, e.dos_name);
  return DirectorySearch(std::move(found));
}

int HostFileSystem::MakeDirectory(std::string_view path) {
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (r.exists() || r.dotted) return dos::kAccessDenied;
  if (mkdir(HostPathOf(r).c_str(), 0777) != 0) return DosErrorFromErrno(errno);
  return dos::kOk;
}

int HostFileSystem::RemoveDirectory(std::string_view path) {
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (!r.exists()) return dos::kPathNotFound;
  if (r.is_root || r.dotted) return dos::kAccessDenied;
  std::string host = HostPathOf(r);
  if (!IsHostDirectory(host)) return dos::kPathNotFound;
  std::vector<std::string> target = r.host_dirs;
  target.push_back(r.host_name);
  // A current directory further down needs no test of its own: rmdir refuses a directory that is
  // not empty.
  if (r.drive == current_drive_ && drives_[r.drive - 1].host_dirs == target) return dos::kCurrentDirectory;
  struct stat st {};
  // rmdir would fail on a link with ENOTDIR; this answers access denied instead, leaving the link
  // and its target alone.
  if (lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return dos::kAccessDenied;
  if (rmdir(host.c_str()) != 0) return DosErrorFromErrno(errno);
  return dos::kOk;
}

// Keeps the drive's current directory valid when it, or a directory above it, has been renamed.
// With the current directory A\B\C, renaming A\B to X\D gives X\D\C: the target's parents, the new
// name, then the untouched rest.
void HostFileSystem::FollowRename(const Resolved& from, const Resolved& to, const std::string& new_host,
                                  const std::string& new_dos) {
  std::vector<std::string> old_chain = from.host_dirs;
  old_chain.push_back(from.host_name);
  Drive& drive = drives_[from.drive - 1];
  // The length test must come first, as std::equal reads as many elements from the current chain
  // as old_chain has.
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
  Resolved from, to;
  if (int code = Resolve(from_path, from)) return code;
  if (!from.exists()) return dos::kFileNotFound;
  if (from.is_root || from.dotted) return dos::kAccessDenied;
  // The source drive is already known to be good, so a bad or unready target drive is reported as
  // a different device.
  if (int code = Resolve(to_path, to)) return code == dos::kInvalidDrive || code == dos::kDriveNotReady ? dos::kNotSameDevice : code;
  if (to.drive != from.drive) return dos::kNotSameDevice;
  if (to.is_root || to.dotted) return dos::kAccessDenied;
  // True when both names lead to one entry, as when only the letter case of the host name is to
  // change: "readme.txt" renamed to README.TXT.
  bool same_entry = to.host_dirs == from.host_dirs && to.host_name == from.host_name;
  if (to.exists() && !same_entry) return dos::kAccessDenied;
  std::string new_host = DosNameToHost(to.dos_name);
  std::string source = HostPathOf(from);
  // Built from new_host, not with HostPathOf(to), which would return the old spelling when the
  // target is the same entry.
  std::string target = Join(HostDir(to.drive, to.host_dirs), new_host);
  if (source == target) return dos::kOk;
  // The same entry gets a plain rename, because on a host that ignores case the no-replace form
  // would find the file itself in the way.
  int error = same_entry ? (rename(source.c_str(), target.c_str()) == 0 ? 0 : errno) : RenameNoReplace(source, target);
  if (error) return DosErrorFromErrno(error);
  FollowRename(from, to, new_host, to.dos_name);
  return dos::kOk;
}

int HostFileSystem::Replace(std::string_view work_path, std::string_view target_path) {
  Resolved work, target;
  if (int code = Resolve(work_path, work)) return code;
  if (!work.exists()) return dos::kFileNotFound;
  if (work.is_root || work.dotted) return dos::kAccessDenied;
  if (int code = Resolve(target_path, target)) return code;
  if (target.drive != work.drive) return dos::kNotSameDevice;
  if (target.is_root || target.dotted) return dos::kAccessDenied;
  std::string target_host = HostPathOf(target);
  if (target.exists()) {
    auto entry = DescribeHostEntry(target_host, target.host_name, target.dos_name);
    if (!entry || (entry->attributes & (kAttrDirectory | kAttrReadOnly))) return dos::kAccessDenied;
  }
  // rename puts the work file in the target's place in one step, so a reader finds either the old
  // contents or the new. An existing target keeps its host spelling.
  if (rename(HostPathOf(work).c_str(), target_host.c_str()) != 0) return DosErrorFromErrno(errno);
  // The new contents are in place; a directory that cannot be flushed does not undo that.
  SyncDirectory(HostDir(target.drive, target.host_dirs));
  return dos::kOk;
}

int HostFileSystem::Erase(std::string_view path) {
  Resolved r;
  if (int code = Resolve(path, r)) return code;
  if (!r.exists()) return dos::kFileNotFound;
  if (r.is_root || r.dotted) return dos::kAccessDenied;
  std::string host = HostPathOf(r);
  auto entry = DescribeHostEntry(host, r.host_name, r.dos_name);
  struct stat st {};
  bool link = lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  // A link is removed whatever it points to, even a directory or nothing at all, since unlink
  // takes away only the link.
  if (!link && (!entry || (entry->attributes & (kAttrDirectory | kAttrReadOnly)))) return dos::kAccessDenied;
  if (unlink(host.c_str()) != 0) return DosErrorFromErrno(errno);
  return dos::kOk;
}

int HostFileSystem::FreeSpace(std::uint64_t& bytes) {
  std::string root;
  if (int code = ReadyRoot(current_drive_, root)) return code;
  struct statvfs vfs {};
  std::string dir = HostDir(current_drive_, drives_[current_drive_ - 1].host_dirs);
  // The current directory is asked first because another file system may be mounted below the
  // root; the root serves when that directory is gone.
  if (statvfs(dir.c_str(), &vfs) != 0 && statvfs(root.c_str(), &vfs) != 0) return DosErrorFromErrno(errno);
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // give 4096000 bytes. Widening before the multiplication keeps large disks from overflowing.
  bytes = static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
  return dos::kOk;
}

// Drive 0 means the current one, by way of ReadyRoot. The size is that of the file system holding
// the root, whatever is mounted below it.
int HostFileSystem::DriveCapacity(int drive, std::uint64_t& bytes) {
  std::string root;
  if (int code = ReadyRoot(drive, root)) return code;
  struct statvfs vfs {};
  if (statvfs(root.c_str(), &vfs) != 0) return dos::kDriveNotReady;
  bytes = static_cast<std::uint64_t>(vfs.f_blocks) * static_cast<std::uint64_t>(vfs.f_frsize);
  return dos::kOk;
}
