// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host_file_access.h"

namespace brevanto {

// One file a backup saves.
struct BackupSource {
  std::vector<std::string> components;  // host names below the drive root, the file's last
  std::string host_path;                // absolute
  HostEntryStatus status;               // as the walk found it
};

struct BackupWalk {
  std::string root;                    // host directory of the drive
  std::vector<std::string> host_dirs;  // where the walk starts, below the root
  std::string pattern;                 // DOS pattern the files' DOS names must match
  bool subdirectories = false;
  // A directory never entered (the backup's own target), by device and inode.
  std::uint64_t skip_device = 0;
  std::uint64_t skip_inode = 0;
  bool has_skip = false;
  // Asked before each directory is read: true ends the walk there (the user
  // broke the run off), with the files found so far.
  std::function<bool()> stopped;
};

// The regular files of the walk in a fixed order: each directory's files in
// the order of their DOS names, then its subdirectories in that order. The walk
// never follows a symbolic link, never crosses into another file system, leaves out
// hidden entries (names beginning with a dot), and passes over directories it
// cannot read, telling `unreadable` their components. A walk of a large tree
// can be stopped between directories (see `stopped`).
// The walk reads the directories through fs.
std::vector<BackupSource> FindBackupSources(CommandFileSystem& fs, const BackupWalk& walk,
                                            const std::function<void(const std::vector<std::string>&)>& unreadable);

}  // namespace brevanto
