// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_file_system.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "host/host_directory.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"

namespace brevanto {

namespace {

// Translates DOS paths into host paths and back, and answers questions about drives, current
// directories and disk space. A path is split into components, then walked from the drive's root
// or current directory, each step finding one entry in a host directory by cheap probes first and
// a sorted listing last. The walk carries host names and DOS names in two parallel lists that must
// stay equally long. Const lookups still update shared state: the names given per directory and
// the kept listings. Most methods return a DOS code, while the listing helpers and HostFreeSpace
// return an errno that callers convert.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

struct ParsedPath {
  int drive = 0;  // 0: none given
  bool absolute = false;
  std::vector<std::string> components;
};

// Splits a DOS path into drive, root flag and components. Fails with
// kInvalidDrive for a drive prefix that is not a letter.
int ParseDosPath(std::string_view path, ParsedPath& out) {
  // The prefix is removed before the root test, so "C:FOO" gives drive 3 and a relative path,
  // while "C:\FOO" gives drive 3 and an absolute one.
  if (path.size() >= 2 && path[1] == ':') {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    if (letter < 'A' || letter > 'Z') return dos::kInvalidDrive;
    out.drive = letter - 'A' + 1;
    path.remove_prefix(2);
  }
  out.absolute = !path.empty() && IsSeparator(path[0]);
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    // Empty pieces are dropped, so "\A\\B\" yields just A and B, and a trailing separator leaves
    // no trace for the resolver.
    if (end > i) out.components.emplace_back(path.substr(i, end - i));
    i = end + 1;
  }
  return dos::kOk;
}

// In a directory that cannot be listed, the entry a DOS name stands for when
// its host name is that name in upper or in lower case.
std::vector<HostEntry> ProbeUnlistable(const DirectoryProbe& dir, const std::string& dos_name) {
  std::string upper = DosNameToHost(dos_name);
  std::string lower = upper;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Upper case is tried first and so wins when both spellings exist. The entry keeps the DOS name
  // asked for, so a lookup by that name will match it.
  for (const std::string& host : {upper, lower})
    if (dir.Look(host) == 0) return {HostEntry{host, dos_name}};
  return {};
}

}  // namespace

bool HostFileSystem::DriveExists(int drive) const {
  if (drive < 1 || drive > 26) return false;
  // The range check above protects this index. Drives 1 and 2 exist even with an empty root, so
  // existence alone does not mean there is a directory to use.
  return drive <= 2 || !drives_[drive - 1].root.empty();
}

std::string HostFileSystem::DriveRoot(int drive) const {
  return drive >= 1 && drive <= 26 ? drives_[drive - 1].root : std::string();
}

// Checks a drive before its root is used; 0 selects the current drive. The root is examined on the
// host at each call, so a mapped directory that has since disappeared gives kDriveNotReady, just
// as an unmapped A: does.
int HostFileSystem::ReadyRoot(int drive, std::string& root) const {
  if (drive == 0) drive = current_drive_;
  if (!DriveExists(drive)) return dos::kInvalidDrive;
  root = drives_[drive - 1].root;
  if (root.empty() || !IsHostDirectory(root)) return dos::kDriveNotReady;
  return dos::kOk;
}

// Does no range check: the drive must already be 1 to 26, and 0 is not accepted here as the
// current drive.
std::string HostFileSystem::HostDir(int drive, const std::vector<std::string>& host_dirs) const {
  std::string dir = drives_[drive - 1].root;
  for (const auto& part : host_dirs) dir = JoinHostPath(dir, part);
  return dir;
}

std::string HostFileSystem::HostPathOf(const Resolved& r) const {
  std::string dir = HostDir(r.drive, r.host_dirs);
  if (r.is_root) return dir;
  // An entry that does not exist still gets a path, built from its DOS name, so callers must check
  // exists() when the difference matters.
  return JoinHostPath(dir, r.host_name.empty() ? DosNameToHost(r.dos_name) : r.host_name);
}

std::string HostFileSystem::DosPathOf(int drive, const std::vector<std::string>& dos_dirs,
                                      const std::string& last) const {
  std::string path(1, static_cast<char>('A' + drive - 1));
  path += ":\\";
  // The prefix already ends in a backslash, so the first directory adds none. Drive 3 with A, B
  // and last name C.TXT gives "C:\A\B\C.TXT"; with no directories and no last name it gives "C:\".
  for (std::size_t i = 0; i < dos_dirs.size(); ++i) path += (i ? "\\" : "") + dos_dirs[i];
  if (!last.empty()) path += (dos_dirs.empty() ? "" : "\\") + last;
  return path;
}

int HostFileSystem::Resolve(std::string_view path, Resolved& out) const {
  ParsedPath parsed;
  if (int code = ParseDosPath(path, parsed)) return code;
  out = Resolved{};
  out.drive = parsed.drive ? parsed.drive : current_drive_;
  std::string root;
  if (int code = ReadyRoot(out.drive, root)) return code;
  PathWalk walk;
  // A relative path starts from the current directory of its own drive, not of the current drive.
  // Those stored names are not checked again here, so an empty path resolves even if the directory
  // has gone from the host.
  if (!parsed.absolute) walk = {drives_[out.drive - 1].host_dirs, drives_[out.drive - 1].dos_dirs};
  for (std::size_t i = 0; i < parsed.components.size(); ++i) {
    const bool last = i + 1 == parsed.components.size();
    auto name = CanonicalDosName(parsed.components[i]);
    if (!name) return dos::kPathNotFound;
    if (*name == "." || *name == "..") {
      // Going up drops the last name walked rather than asking the host, so after a symbolic link
      // it returns to the directory holding the link, not to the parent of the link's target.
      if (*name == ".." && !walk.Up()) return dos::kPathNotFound;  // never above the root
      // Set only when the dots end the path. "SUB\." resolves to SUB with this flag, and SUB must
      // be a directory because it was not the last component.
      out.dotted = last;
      continue;
    }
    bool found = false;
    if (int code = StepInto(out.drive, *name, last, walk, found)) return code;
    // StepInto has already failed for a missing name on the way, so the walk holds exactly the
    // parent directories here.
    if (!found) {  // the last name does not exist yet
      out.host_dirs = std::move(walk.hosts);
      out.dos_dirs = std::move(walk.doses);
      out.dos_name = *name;
      return dos::kOk;
    }
  }
  EndWalk(std::move(walk), out);
  return dos::kOk;
}

bool HostFileSystem::PathWalk::Up() {
  if (hosts.empty()) return false;
  hosts.pop_back();
  doses.pop_back();
  return true;
}

int HostFileSystem::StepInto(int drive, const std::string& name, bool last, PathWalk& walk, bool& found) const {
  const std::string dir = HostDir(drive, walk.hosts);
  HostEntry entry;
  if (int code = LookUpName(DirectoryProbe(dir), dir, name, last, entry, found)) return code;
  if (!found) return last ? dos::kOk : dos::kPathNotFound;
  // Only names on the way must be directories; the last may be a file. This check needs the host
  // name, so it precedes the moves below.
  if (!last && !IsHostDirectory(JoinHostPath(dir, entry.host_name))) return dos::kPathNotFound;
  walk.hosts.push_back(std::move(entry.host_name));
  walk.doses.push_back(std::move(entry.dos_name));
  return dos::kOk;
}

int HostFileSystem::LookUpName(const DirectoryProbe& probe, const std::string& dir, const std::string& name, bool last,
                               HostEntry& entry, bool& found) const {
  using Outcome = ProbedEntry::Outcome;
  // Creates the record on first use. ListHostDirectory uses the same record for this directory,
  // which keeps probed and listed names in agreement.
  GivenNames& given = given_names_[dir];
  ProbedEntry probed = ProbeByExactName(probe, name, given);
  // A listing kept of the directory answers before the slower ways.
  HostListingCache::Listing entries = probed.outcome == Outcome::kFound ? nullptr : listings_.Find(dir);
  if (!entries && probed.outcome == Outcome::kOpen) probed = ProbeByHolder(probe, name, given);
  if (!entries && probed.outcome == Outcome::kOpen) probed = ProbeByCase(probe, name, given);
  if (!entries && probed.outcome == Outcome::kFound) {
    // Given, so that a listing later gives it the same name.
    given.Give(probed.host_name, name);
    entry = {std::move(probed.host_name), name};
    found = true;
    return dos::kOk;
  }
  // Absence is accepted from a probe only when no listing is kept; a kept listing is searched
  // instead, even after the exact probe reported the name absent.
  if (!entries && probed.outcome == Outcome::kAbsent) {
    found = false;
    return dos::kOk;
  }
  if (!entries)
    if (int code = EntriesToLookUp(probe, dir, name, last, entries)) return code;
  const HostEntry* listed = FindByDosName(*entries, name);
  found = listed != nullptr;
  // The pointer refers into the listing, so the entry is copied while `entries` still holds it.
  if (listed) entry = *listed;
  return dos::kOk;
}

int HostFileSystem::EntriesToLookUp(const DirectoryProbe& probe, const std::string& host_dir, const std::string& name,
                                    bool last, HostListingCache::Listing& entries) const {
  // The probe's own opening has met the error a listing would meet.
  const int error = probe.listing_error() != 0 ? probe.listing_error() : ListHostDirectory(host_dir, entries);
  if (error == 0) return dos::kOk;
  // Only EACCES goes on to the guess by spelling; a directory that vanished or is not one counts
  // as a missing path.
  if (error != EACCES) return error == ENOENT || error == ENOTDIR ? dos::kPathNotFound : DosErrorFromErrno(error);
  // A directory that may be passed but not listed: try the name as it is written.
  std::vector<HostEntry> as_written = ProbeUnlistable(probe, name);
  // Neither spelling being there does not prove the last name free, since a mixed-case name or an
  // alias cannot be seen without a listing. Reporting it as absent could mislead a create.
  if (as_written.empty()) return last ? dos::kAccessDenied : dos::kPathNotFound;
  // Wrapped as a one-entry listing so the caller can search it as usual, but not put in the cache,
  // because it is not the directory's full contents.
  entries = std::make_shared<const std::vector<HostEntry>>(std::move(as_written));
  return dos::kOk;
}

int HostFileSystem::DosNameOfEntry(const std::string& host_dir, const std::string& host_name,
                                   std::string& dos_name) const {
  HostListingCache::Listing entries = listings_.Find(host_dir);
  if (!entries) {
    GivenNames& given = given_names_[host_dir];
    if (std::optional<std::string> probed = ProbeDosNameOf(DirectoryProbe(host_dir), host_name, given)) {
      given.Give(host_name, *probed);
      dos_name = std::move(*probed);
      return 0;
    }
    if (int error = ListHostDirectory(host_dir, entries)) return error;
  }
  // The listing is in host name order.
  auto entry = std::lower_bound(entries->begin(), entries->end(), host_name,
                                [](const HostEntry& e, const std::string& name) { return e.host_name < name; });
  // The search stops at the first name not less than the one sought: looking for "b" among "a" and
  // "c" lands on "c", hence the equality test.
  dos_name = entry == entries->end() || entry->host_name != host_name ? std::string() : entry->dos_name;
  return 0;
}

// Splits the walk into parent and last entry: hosts A, B become host_dirs A and host_name B. The
// last names are taken before Up() removes their slots. For the root, the name fields stay empty
// as Resolve reset them.
void HostFileSystem::EndWalk(PathWalk walk, Resolved& out) {
  if (walk.hosts.empty()) {
    out.is_root = true;
    return;
  }
  out.host_name = std::move(walk.hosts.back());
  out.dos_name = std::move(walk.doses.back());
  walk.Up();
  out.host_dirs = std::move(walk.hosts);
  out.dos_dirs = std::move(walk.doses);
}

int HostFileSystem::ListHostDirectory(const std::string& host_dir, HostListingCache::Listing& entries) const {
  entries = listings_.Find(host_dir);
  if (entries) return 0;
  timespec read_at{};
  // The clock is read first, then the stamp, then the directory. A change during the reading then
  // makes the directory differ from its stamp, so the listing is not reused; a stamp taken
  // afterwards would hide that change.
  clock_gettime(CLOCK_REALTIME, &read_at);
  const std::optional<HostListingCache::Stamp> before = HostListingCache::StampOf(host_dir);
  std::vector<HostEntry> read;
  if (int error = ReadHostDirectory(host_dir, read, &given_names_[host_dir].ForListing())) return error;
  // DosNameOfEntry's binary search depends on this order and on the same comparison.
  std::sort(read.begin(), read.end(), [](const HostEntry& a, const HostEntry& b) { return a.host_name < b.host_name; });
  entries = std::make_shared<const std::vector<HostEntry>>(std::move(read));
  // The cache may decline: a directory changed 20 ms before read_at is under the 50 ms limit and
  // is not kept. The caller holds the listing either way.
  if (before) listings_.Keep(host_dir, *before, read_at, entries);
  return 0;
}

int HostFileSystem::ResolveDirectory(std::string_view path, Resolved& out) const {
  if (int code = Resolve(path, out)) return code;
  // Resolve succeeds for a last name that does not exist and for a stale current directory, so
  // both are tested here.
  if (!out.exists() || !IsHostDirectory(HostPathOf(out))) return dos::kPathNotFound;
  return dos::kOk;
}

int HostFileSystem::CurrentDirectoryOf(int drive, std::string& path) const {
  if (drive == 0) drive = current_drive_;
  if (!DriveExists(drive)) return dos::kInvalidDrive;
  // Needs no disk: an unmapped A: reports "A:\".
  path = DosPathOf(drive, drives_[drive - 1].dos_dirs, "");
  return dos::kOk;
}

int HostFileSystem::ChangeDirectory(std::string_view path) {
  // A bare "D:" only switches drives and leaves D's current directory as it was. The switch
  // happens after ReadyRoot succeeds, so a failure changes nothing.
  if (path.size() == 2 && path[1] == ':') {
    ParsedPath parsed;
    if (int code = ParseDosPath(path, parsed)) return code;
    std::string root;
    if (int code = ReadyRoot(parsed.drive, root)) return code;
    current_drive_ = parsed.drive;
    return dos::kOk;
  }
  // Resolve would take an empty path as the current directory, so it is refused first.
  if (path.empty()) return dos::kPathNotFound;
  Resolved r;
  if (int code = ResolveDirectory(path, r)) return code;
  Drive& drive = drives_[r.drive - 1];
  drive.host_dirs = r.host_dirs;
  drive.dos_dirs = r.dos_dirs;
  // Resolved keeps the last component apart from its parents, so it is appended to both lists; for
  // a root both stay empty.
  if (!r.is_root) {
    drive.host_dirs.push_back(r.host_name);
    drive.dos_dirs.push_back(r.dos_name);
  }
  if (path.size() >= 2 && path[1] == ':') current_drive_ = r.drive;
  return dos::kOk;
}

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

int HostFileSystem::DosPathOfHost(std::string_view host, std::string& path) const {
  const std::filesystem::path wanted = std::filesystem::path(host).lexically_normal();
  // The drive with the deepest root that holds the path.
  int drive = 0;
  std::vector<std::string> below;
  for (int d = 1; d <= 26; ++d) {
    const std::string& root = drives_[d - 1].root;
    if (root.empty()) continue;
    // The comparison is by path text, without following links. For "/home/u/docs/a", root "/"
    // leaves four parts and "/home/u" leaves two, so the latter is chosen.
    const std::filesystem::path relative = wanted.lexically_relative(std::filesystem::path(root).lexically_normal());
    if (relative.empty() || *relative.begin() == "..") continue;
    std::vector<std::string> parts;
    for (const auto& part : relative)
      if (part != "." && !part.empty()) parts.push_back(part.string());
    // Fewer remaining parts mean a deeper root. The strict comparison lets the lowest drive letter
    // win when roots are equal.
    if (drive == 0 || parts.size() < below.size()) {
      drive = d;
      below = std::move(parts);
    }
  }
  if (drive == 0) return dos::kPathNotFound;
  std::vector<std::string> dos_dirs;
  std::string dir = drives_[drive - 1].root;
  for (const std::string& name : below) {
    std::string dos_name;
    if (int error = DosNameOfEntry(dir, name, dos_name)) return DosErrorFromErrno(error);
    // An entry without a DOS name, such as a hidden one, makes the whole path unreachable from
    // DOS.
    if (dos_name.empty()) return dos::kPathNotFound;
    dos_dirs.push_back(std::move(dos_name));
    dir = JoinHostPath(dir, name);
  }
  std::string last;
  if (!dos_dirs.empty()) {
    last = dos_dirs.back();
    dos_dirs.pop_back();
  }
  path = DosPathOf(drive, dos_dirs, last);
  return dos::kOk;
}

int HostFileSystem::FreeSpaceAt(std::string_view directory, std::uint64_t& bytes) {
  std::string host;
  if (int code = HostPath(directory, host)) return code;
  if (int error = HostFreeSpace(host, bytes)) return DosErrorFromErrno(error);
  return dos::kOk;
}

int HostFileSystem::FreeSpace(std::uint64_t& bytes) {
  std::string root;
  if (int code = ReadyRoot(current_drive_, root)) return code;
  const std::string dir = HostDir(current_drive_, drives_[current_drive_ - 1].host_dirs);
  int error = HostFreeSpace(dir, bytes);
  // The current directory is asked first because it may lie on another mounted file system than
  // the root; the root serves if that directory can no longer be examined.
  if (error != 0) error = HostFreeSpace(root, bytes);
  return error != 0 ? DosErrorFromErrno(error) : dos::kOk;
}

int HostFileSystem::HostFreeSpace(const std::string& host_dir, std::uint64_t& bytes) const {
  struct statvfs vfs {};
  if (statvfs(host_dir.c_str(), &vfs) != 0) return errno;
  // Block counts are in units of f_frsize. Widening before multiplying matters where the fields
  // are 32 bits: 2,000,000 blocks of 4096 bytes make 8,192,000,000.
  bytes = static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
  return 0;
}

int HostFileSystem::DriveCapacity(int drive, std::uint64_t& bytes) {
  std::string root;
  if (int code = ReadyRoot(drive, root)) return code;
  struct statvfs vfs {};
  if (statvfs(root.c_str(), &vfs) != 0) return dos::kDriveNotReady;
  // Counts all blocks, including those reserved from ordinary users, so capacity minus
  // HostFreeSpace can exceed the space in use.
  bytes = static_cast<std::uint64_t>(vfs.f_blocks) * static_cast<std::uint64_t>(vfs.f_frsize);
  return dos::kOk;
}

}  // namespace brevanto
