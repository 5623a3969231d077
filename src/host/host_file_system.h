// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/stat.h>
#include <sys/types.h>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_directory.h"
#include "host/host_listing_cache.h"
#include "host/host_name_probe.h"
#include "host/host_rewrite.h"
#include "platform/dos_file_system.h"
#include "platform/dos_names.h"
#include "platform/file_lock.h"
#include "platform/host_file_access.h"

namespace brevanto {

// Where each drive letter lies on the host, and where the program starts.
struct HostDriveConfig {
  // Host directory of drive A (index 0) to Z; unset drives do not exist, except
  // A: and B:, which then exist without a disk.
  std::array<std::optional<std::string>, 26> roots;
  // The host working directory at start (absolute).
  std::string start_directory;
};

// The drive map from the environment: BREVANTO_DRIVE_A .. BREVANTO_DRIVE_Z; C:,
// unless set, is the home directory when the start directory lies inside it, the
// host root "/" otherwise. get_env returns nullptr for an unset variable.
HostDriveConfig DriveConfigFrom(const std::function<const char*(const char*)>& get_env,
                                const std::string& start_directory, const std::string& home);

// The DOS file system on Linux directories. The current drive at start is the one
// whose root holds the start directory (the deepest such root), and its current
// directory is the start directory; other drives start at their root.
//
// Listings show each host entry under a DOS name: its name in upper case when that
// is a valid 8.3 name in CP437, otherwise an alias "STEM~N.EXT"; names beginning
// with a dot are hidden. Aliases are assigned in host name order within a
// directory, so they stay the same while the directory does, and a path using an
// alias reaches its host entry. Names the program creates are made in upper case.
//
// A path is resolved from its drive's root down, the root's host path taken
// as it is: no directory above a drive's root is ever listed. Within the
// drive a name is looked up by its host names where those decide it
// (host_name_probe.h), and a directory is listed only where they do not;
// its listing then serves again while the directory stands unchanged
// (host_listing_cache.h).
//
// The file system stands for one program among others on the same files: a
// file it has open is locked (file_lock.h), so that another program's open,
// create, erase, rename or replacement of it fails with kSharingViolation,
// while this one's own further opens of it, by whatever path, share its lock.
// A replacement moves a locked file into the target's place, and that file
// stays locked for as long as the target was held.
class HostFileSystem : public CommandFileSystem {
 public:
  explicit HostFileSystem(HostDriveConfig config);
  // The drive map of the environment, the host working directory and $HOME.
  static std::unique_ptr<HostFileSystem> FromEnvironment();

  int CurrentDrive() const override { return current_drive_; }
  bool DriveExists(int drive) const override;
  int CurrentDirectoryOf(int drive, std::string& path) const override;
  int ChangeDirectory(std::string_view path) override;
  int FullPath(std::string_view path, std::string& full) const override;
  int HostPath(std::string_view path, std::string& host) const override;
  int DosPathOfHost(std::string_view host, std::string& path) const override;

  int Open(std::string_view path, OpenMode mode, std::unique_ptr<DosFile>& file) override;
  int Create(std::string_view path, std::unique_ptr<DosFile>& file) override;
  int CreateWorkFile(std::string_view path, FileAccess access, const RewriteTarget& target,
                     std::unique_ptr<DosFile>& file) override;
  int DiscardWorkFile(std::string_view path) override;
  DirectorySearch Find(std::string_view pattern, std::uint8_t attributes) override;

  int MakeDirectory(std::string_view path) override;
  int RemoveDirectory(std::string_view path) override;
  int Rename(std::string_view from, std::string_view to) override;
  int Replace(std::string_view work, std::string_view target) override;
  int Erase(std::string_view path) override;

  int StatHost(std::string_view host_path, bool follow_link, HostEntryStatus& status) override;
  int ListHost(std::string_view host_dir, std::vector<HostListingEntry>& entries) override;
  int OpenHostForReading(std::string_view host_path, std::unique_ptr<DosFile>& file) override;
  int MakeHostDirectory(std::string_view host_path) override;
  int CreateHostWorkFile(std::string_view host_target, std::string& work_host_path,
                         std::unique_ptr<DosFile>& file) override;
  int ReplaceWithHostWorkFile(std::string_view work_host_path, std::string_view host_target,
                              std::optional<std::uint32_t> permissions, const timespec* modified) override;
  int DiscardHostWorkFile(std::string_view work_host_path) override;
  std::uint32_t NewFilePermissions() const override;

  // HostFreeSpace of the current directory, else of the drive's root.
  int FreeSpace(std::uint64_t& bytes) override;
  // HostFreeSpace of the directory's host path.
  int FreeSpaceAt(std::string_view directory, std::uint64_t& bytes) override;
  // The space free to the user on the file system that holds a host directory;
  // 0 or errno (tests report other figures through an override).
  virtual int HostFreeSpace(const std::string& host_dir, std::uint64_t& bytes) const;
  int DriveCapacity(int drive, std::uint64_t& bytes) override;

  // The host root of a drive, empty when it is not mapped.
  std::string DriveRoot(int drive) const;

 private:
  struct Drive {
    std::string root;                    // host directory, empty when not mapped
    std::vector<std::string> host_dirs;  // current directory below the root, host names
    std::vector<std::string> dos_dirs;   // and their DOS names
  };

  // A resolved DOS path: its drive, the directories that lead to its last
  // component, and that component: the host name of an existing entry (empty
  // when there is none; then dos_name is the name a create makes). A root has
  // no last component.
  struct Resolved {
    int drive = 0;
    std::vector<std::string> host_dirs;
    std::vector<std::string> dos_dirs;
    std::string host_name;
    std::string dos_name;
    bool is_root = false;
    bool dotted = false;  // the path ended in "." or ".."
    bool exists() const { return is_root || !host_name.empty(); }
  };

  // Resolves a DOS path; a directory on the way that does not exist gives
  // kPathNotFound, a drive that does not exist kInvalidDrive, one without its
  // disk kDriveNotReady.
  int Resolve(std::string_view path, Resolved& out) const;
  // The directories a resolution has passed so far, below the drive's root.
  struct PathWalk {
    std::vector<std::string> hosts;  // host names
    std::vector<std::string> doses;  // and their DOS names
    // Goes back to the parent; false at the root.
    bool Up();
  };
  // Takes one step of a resolution into `name` (a canonical DOS name, not "."
  // or "..") of the directory the walk has reached. An existing entry is added
  // to the walk (on the way it must be a directory) and sets found; a last
  // name that does not exist leaves found false and gives kOk; a missing
  // directory on the way gives kPathNotFound.
  int StepInto(int drive, const std::string& name, bool last, PathWalk& walk, bool& found) const;
  // The entry of host directory `dir` (opened as `probe`) that bears the DOS
  // name `name`: found by its host names where they decide it, else from
  // the directory's listing; found false when there is none. Fails as
  // EntriesToLookUp does.
  int LookUpName(const DirectoryProbe& probe, const std::string& dir, const std::string& name, bool last,
                 HostEntry& entry, bool& found) const;
  // The entries of a host directory (opened as `probe`) in which to look for
  // `name`: its listing, or, in a directory that may be passed but not listed,
  // the entry the name stands for as it is written (none gives kAccessDenied
  // for the last name, kPathNotFound on the way). Other failures give their
  // DOS code.
  int EntriesToLookUp(const DirectoryProbe& probe, const std::string& host_dir, const std::string& name, bool last,
                      HostListingCache::Listing& entries) const;
  // The DOS name of the entry `host_name` of a host directory, by its host
  // names where they decide it, else from the listing; empty when there is
  // no such entry. Returns 0, or the errno of a listing that failed.
  int DosNameOfEntry(const std::string& host_dir, const std::string& host_name, std::string& dos_name) const;
  // Ends a resolution that reached an existing entry (or the root) with `walk`.
  static void EndWalk(PathWalk walk, Resolved& out);
  // Resolves a path that must name an existing directory.
  int ResolveDirectory(std::string_view path, Resolved& out) const;
  int ReadyRoot(int drive, std::string& root) const;
  // Files marked read-only are never written, replaced or erased, as on DOS.
  bool IsReadOnly(const Resolved& r) const;
  std::string HostDir(int drive, const std::vector<std::string>& host_dirs) const;
  std::string HostPathOf(const Resolved& r) const;
  std::string DosPathOf(int drive, const std::vector<std::string>& dos_dirs, const std::string& last) const;
  // Makes the drive whose root holds the start directory current, with the
  // start directory as its current directory (see the class comment).
  void PlaceAtStart(const std::string& start_directory);
  // The mapped drive with the deepest root that holds the host path `start`
  // (its components), and that root's depth; 0 when none does.
  int DeepestDriveHolding(const std::vector<std::string>& start, std::size_t& root_depth) const;
  // The drive to start on when none holds the start directory: C: when it is
  // mapped, else the first mapped drive, else C:.
  int FirstMappedDrive() const;
  // Sets the current directory of `drive` to the host path `start` below its
  // root (at depth root_depth), as far as its directories can be named.
  void WalkDownTo(Drive& drive, const std::vector<std::string>& start, std::size_t root_depth) const;
  // The DOS name of a host directory's entry: the one a listing gives, or,
  // when the directory cannot be listed, the name itself in upper case if it
  // is a plain 8.3 name in CP437; empty when it has none.
  std::string StartDosName(const std::string& host_dir, const std::string& host_name) const;
  void FollowRename(const Resolved& from, const Resolved& to, const std::string& new_host, const std::string& new_dos);

  // The entries of a host directory under their DOS names, in host name
  // order, each keeping the name it was given at an earlier reading (see
  // AssignDosNames): the listing kept while the directory stands unchanged,
  // else one read now. Returns 0 or the errno of the failed reading.
  int ListHostDirectory(const std::string& host_dir, HostListingCache::Listing& entries) const;

  // Whether another program holds a lock on a regular host file (a link is
  // not followed: erasing or renaming one touches only the link).
  bool HeldByAnotherProgram(const std::string& host_path);
  // A work file CreateWorkFile or CreateHostWorkFile made that Replace or
  // ReplaceWithHostWorkFile may still move: its rewrite (host_rewrite.h),
  // whose descriptor keeps the inode from being given to another file (so
  // nothing else put under the name can pass for the work file).
  struct MadeWorkFile {
    HostRewrite rewrite;
    // The permission bits the target gets when there is none yet, and
    // whether it holds secrets (FileAccess::kOwnerOnly).
    mode_t new_file_mode = 0600;
    bool owner_only = false;
    // For a rewrite through a link of the user's own: the link, and the file
    // it led to when the work file was made beside that file. Empty otherwise.
    std::string link;
    std::string followed;
  };
  // By the host path of the name the work file was asked for (for a rewrite
  // through a link, a DOS work name that stays unused).
  std::map<std::string, MadeWorkFile> work_files_;
  // The host path of the file a rewrite through a link of the user's own
  // replaces (RewriteTarget), or empty when the target is no link; kAccessDenied
  // for a link that is not to be followed.
  int FollowedLinkTarget(const RewriteTarget& target, std::string& link, std::string& followed) const;
  // CreateWorkFile's two ways: the work file under its DOS name, or, for a
  // rewrite through a link of the user's own, beside the file it leads to.
  int MakeNamedWorkFile(const std::string& host_path, MadeWorkFile& made, std::unique_ptr<DosFile>& file);
  int MakeFollowingWorkFile(MadeWorkFile& made, std::unique_ptr<DosFile>& file);
  // Moves a made work file over the host target (a regular file, or none when
  // target_is_file is false): locks the target and the work file against
  // other programs, renames, flushes the directory (HostRewrite::Commit), and
  // lets the target's lock carry the moved file's. The work file leaves
  // work_files_ once moved.
  int MoveWorkFile(std::map<std::string, MadeWorkFile>::iterator made, const std::string& target_host,
                   bool target_is_file, HostRewrite::Finish finish);
  // Erases a work file not moved, if it is still the very one made (else it
  // stays: kAccessDenied), and forgets it.
  int DiscardMadeWorkFile(std::map<std::string, MadeWorkFile>::iterator made);

  std::array<Drive, 26> drives_;
  FileLockTable locks_;
  // The DOS names given so far, by host directory: an alias the program holds
  // (the open file's name) keeps meaning its entry while others come and go.
  // Names found without a listing are given too, so that a listing later
  // gives the same.
  mutable std::map<std::string, GivenNames> given_names_;
  mutable HostListingCache listings_;
  int current_drive_ = 3;
};

}  // namespace brevanto
