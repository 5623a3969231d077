// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/backup_walk.h"

#include <algorithm>
#include <set>
#include <utility>

#include "host/host_directory.h"  // JoinHostPath
#include "platform/dos_names.h"

namespace brevanto {

namespace {

// State shared by the whole recursion: FindBackupSources fills in the device and the starting
// directory, and Visit then adds to `visited` and `found`.
struct Walker {
  CommandFileSystem& fs;
  const BackupWalk& walk;
  const std::function<void(const std::vector<std::string>&)>& unreadable;
  std::uint64_t device = 0;
  std::set<std::pair<std::uint64_t, std::uint64_t>> visited;  // against loops through bind mounts
  std::vector<BackupSource> found;

  // `components` is the path of `dir` below the drive root. Each push is matched by a pop, so the
  // caller gets it back unchanged.
  void Visit(const std::string& dir, std::vector<std::string>& components) {
    if (walk.stopped && walk.stopped()) return;
    std::vector<HostListingEntry> entries;
    if (fs.ListHost(dir, entries) != 0) {
      unreadable(components);
      return;
    }
    // The host lists entries in no dependable order; sorting once here settles the order of files
    // and subdirectories alike.
    std::sort(entries.begin(), entries.end(),
              [](const HostListingEntry& a, const HostListingEntry& b) { return a.dos_name < b.dos_name; });
    // Collected first and entered after the loop, so a directory holding B.QMD, SUB and A.QMD
    // yields A.QMD, B.QMD, then the files of SUB.
    std::vector<std::string> subdirectories;
    using Kind = HostEntryStatus::Kind;
    for (const HostListingEntry& entry : entries) {
      if (entry.host_name.empty() || entry.host_name[0] == '.') continue;
      const HostEntryStatus& st = entry.status;
      if (st.kind == Kind::kFile) {
        // The pattern applies to files alone; a subdirectory is entered whatever its name.
        if (!MatchesDosPattern(entry.dos_name, walk.pattern)) continue;
        components.push_back(entry.host_name);
        found.push_back({components, JoinHostPath(dir, entry.host_name), st});
        components.pop_back();
      } else if (st.kind == Kind::kDirectory && walk.subdirectories && st.device == device) {
        if (walk.has_skip && st.device == walk.skip_device && st.inode == walk.skip_inode) continue;
        // insert reports false for a directory already seen, which is then not walked twice.
        if (!visited.insert({st.device, st.inode}).second) continue;
        subdirectories.push_back(entry.host_name);
      }
    }
    for (const std::string& name : subdirectories) {
      components.push_back(name);
      Visit(JoinHostPath(dir, name), components);
      components.pop_back();
    }
  }
};

}  // namespace

std::vector<BackupSource> FindBackupSources(CommandFileSystem& fs, const BackupWalk& walk,
                                            const std::function<void(const std::vector<std::string>&)>& unreadable) {
  Walker walker{fs, walk, unreadable, 0, {}, {}};
  std::string start = walk.root;
  for (const std::string& dir : walk.host_dirs) start = JoinHostPath(start, dir);
  HostEntryStatus st;
  if (fs.StatHost(start, true, st) != 0 || st.kind != HostEntryStatus::Kind::kDirectory) {
    unreadable(walk.host_dirs);
    return {};
  }
  walker.device = st.device;
  // The start counts as visited, so a mount leading back to it is not entered again.
  walker.visited.insert({st.device, st.inode});
  std::vector<std::string> components = walk.host_dirs;
  walker.Visit(start, components);
  // `found` is a member, so without the move the whole list would be copied on return.
  return std::move(walker.found);
}

}  // namespace brevanto
