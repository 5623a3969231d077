/*
 * Collects the files to back up by walking down from a start directory, without leaving its file
 * system. In each directory the matching files are taken first, in order of their DOS names, and
 * the subdirectories are entered afterwards. One walker carries the results and the directories
 * already seen through the recursion. A directory that cannot be read is reported through the
 * callback, and the walk goes on with the next.
 */
#include "backup/command/backup_walk.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <utility>

#include "platform/dos_names.h"
#include "platform/linux/host_directory.h"

namespace {

struct Walker {
  const BackupWalk& walk;
  const std::function<void(const std::vector<std::string>&)>& unreadable;
  dev_t device = 0;
  std::set<std::pair<dev_t, ino_t>> visited;  // against loops through bind mounts
  std::vector<BackupSource> found;

  void Visit(const std::string& dir, std::vector<std::string>& components) {
    // Asked once on entering a directory. What was found up to then is still returned.
    if (walk.stopped && walk.stopped()) return;
    std::vector<HostEntry> entries;
    if (ReadHostDirectory(dir, entries) != 0) {
      unreadable(components);
      return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const HostEntry& a, const HostEntry& b) { return a.dos_name < b.dos_name; });
    std::vector<std::string> subdirectories;
    for (const HostEntry& entry : entries) {
      // Leaves out hidden names and with them "." and "..", which would lead the walk back into
      // itself.
      if (entry.host_name.empty() || entry.host_name[0] == '.') continue;
      std::string path = JoinHostPath(dir, entry.host_name);
      struct stat st {};
      // lstat does not follow symbolic links, so a link is neither a regular file nor a directory
      // here and is passed over. An entry that has vanished since the listing is skipped as well.
      if (lstat(path.c_str(), &st) != 0) continue;
      if (S_ISREG(st.st_mode)) {
        // The pattern applies to files only; subdirectories are entered whatever their names.
        if (!MatchesDosPattern(entry.dos_name, walk.pattern)) continue;
        components.push_back(entry.host_name);
        found.push_back({components, path});
        components.pop_back();
      } else if (S_ISDIR(st.st_mode) && walk.subdirectories && st.st_dev == device) {
        // Compared by device and inode, so the directory to skip is recognised however its path is
        // written.
        if (walk.has_skip && st.st_dev == walk.skip_device && st.st_ino == walk.skip_inode) continue;
        if (!visited.insert({st.st_dev, st.st_ino}).second) continue;
        subdirectories.push_back(entry.host_name);
      }
    }
    for (const std::string& name : subdirectories) {
      // The one component list is shared by the whole recursion, so each push needs its pop before
      // the next name.
      components.push_back(name);
      Visit(JoinHostPath(dir, name), components);
      components.pop_back();
    }
  }
};

}  // namespace

std::vector<BackupSource> FindBackupSources(const BackupWalk& walk,
                                            const std::function<void(const std::vector<std::string>&)>& unreadable) {
  Walker walker{walk, unreadable, 0, {}, {}};
  std::string start = walk.root;
  for (const std::string& dir : walk.host_dirs) start = JoinHostPath(start, dir);
  struct stat st {};
  // Unlike the entries below it, the start directory may be a symbolic link, since stat follows
  // it.
  if (stat(start.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    unreadable(walk.host_dirs);
    return {};
  }
  // Needed before the first Visit, which enters only subdirectories on this device. The start
  // directory counts as visited too, so a loop back to it ends there.
  walker.device = st.st_dev;
  walker.visited.insert({st.st_dev, st.st_ino});
  std::vector<std::string> components = walk.host_dirs;
  walker.Visit(start, components);
  // A member is not moved on return by itself, so without std::move the whole list would be
  // copied.
  return std::move(walker.found);
}
