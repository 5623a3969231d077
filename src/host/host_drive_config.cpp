// SPDX-License-Identifier: GPL-3.0-or-later
// The drive map of the host file system and where the program starts on it.
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "host/host_directory.h"
#include "host/host_file_system.h"
#include "platform/dos_names.h"

namespace brevanto {

namespace {

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  // On failure, for instance when the path does not exist, the path comes back unresolved, so a
  // mapped drive keeps its root even then.
  if (realpath(path.c_str(), buffer)) return buffer;
  return path;
}

std::vector<std::string> Components(const std::string& host_path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < host_path.size()) {
    std::size_t slash = host_path.find('/', i);
    if (slash == std::string::npos) slash = host_path.size();
    // Empty parts are skipped: "/home//ann/" gives home and ann, and "/" gives no parts at all.
    if (slash > i) parts.push_back(host_path.substr(i, slash - i));
    i = slash + 1;
  }
  return parts;
}

// True when inner lies in outer or is outer (both absolute and canonical).
bool LiesInside(const std::vector<std::string>& inner, const std::vector<std::string>& outer) {
  // Whole components are compared, so /home/anna does not lie in /home/ann. The size test must
  // come first, since std::equal reads as many elements of inner as outer has.
  return inner.size() >= outer.size() && std::equal(outer.begin(), outer.end(), inner.begin());
}

std::string Absolute(const std::string& path, const std::string& base) {
  if (!path.empty() && path[0] == '/') return path;
  return base + "/" + path;
}

}  // namespace

HostDriveConfig DriveConfigFrom(const std::function<const char*(const char*)>& get_env,
                                const std::string& start_directory, const std::string& home) {
  HostDriveConfig config;
  config.start_directory = start_directory;
  for (int i = 0; i < 26; ++i) {
    std::string name = std::string("BREVANTO_DRIVE_") + static_cast<char>('A' + i);
    const char* value = get_env(name.c_str());
    // An empty variable counts as unset; a relative path is taken from the start directory.
    if (value && *value) config.roots[i] = Absolute(value, start_directory);
  }
  if (!config.roots[2]) {
    // An empty home has no components, and every path would lie inside it; hence the first test.
    bool in_home = !home.empty() && LiesInside(Components(RealPath(start_directory)), Components(RealPath(home)));
    config.roots[2] = in_home ? home : std::string("/");
  }
  return config;
}

std::unique_ptr<HostFileSystem> HostFileSystem::FromEnvironment() {
  char cwd[PATH_MAX];
  std::string start = getcwd(cwd, sizeof cwd) ? cwd : "/";
  return std::make_unique<HostFileSystem>(
      DriveConfigFrom([](const char* name) { return std::getenv(name); }, start, HostHomeDirectory()));
}

HostFileSystem::HostFileSystem(HostDriveConfig config) {
  for (int i = 0; i < 26; ++i)
    if (config.roots[i]) drives_[i].root = RealPath(*config.roots[i]);
  // The start directory is resolved like the roots above, because the two are compared by
  // component; the roots must be set by now.
  PlaceAtStart(RealPath(config.start_directory));
}

void HostFileSystem::PlaceAtStart(const std::string& start_directory) {
  const std::vector<std::string> start = Components(start_directory);
  std::size_t root_depth = 0;
  // Drives count from 1 (A:) here, so 0 means that no root holds the start directory.
  const int drive = DeepestDriveHolding(start, root_depth);
  if (drive == 0) {
    current_drive_ = FirstMappedDrive();
    return;
  }
  current_drive_ = drive;
  WalkDownTo(drives_[drive - 1], start, root_depth);
}

int HostFileSystem::DeepestDriveHolding(const std::vector<std::string>& start, std::size_t& root_depth) const {
  int best = 0;
  for (int d = 1; d <= 26; ++d) {
    const std::string& root = drives_[d - 1].root;
    if (root.empty()) continue;
    std::vector<std::string> parts = Components(root);
    // With C: at /home/ann and D: at /home/ann/work, a start in /home/ann/work/src gives D: and
    // depth 3. Equal roots go to the lower letter. A root of "/" has depth 0 and could never pass
    // the size comparison alone, so the first match is taken without it.
    if (LiesInside(start, parts) && (best == 0 || parts.size() > root_depth)) {
      best = d;
      root_depth = parts.size();
    }
  }
  return best;
}

int HostFileSystem::FirstMappedDrive() const {
  // C: is preferred to A: and B:, and is also the answer when nothing is mapped.
  if (DriveExists(3) && !drives_[2].root.empty()) return 3;
  for (int d = 1; d <= 26; ++d)
    if (!drives_[d - 1].root.empty()) return d;
  return 3;
}

void HostFileSystem::WalkDownTo(Drive& drive, const std::vector<std::string>& start, std::size_t root_depth) const {
  std::string dir = drive.root;
  for (std::size_t i = root_depth; i < start.size(); ++i) {
    const std::string dos_name = StartDosName(dir, start[i]);
    if (dos_name.empty()) break;  // unreadable on the way: stay at what could be named
    // Both lists grow together: entry i of each names the same directory.
    drive.host_dirs.push_back(start[i]);
    drive.dos_dirs.push_back(dos_name);
    dir = JoinHostPath(dir, start[i]);
  }
}

std::string HostFileSystem::StartDosName(const std::string& host_dir, const std::string& host_name) const {
  std::string dos_name;
  // The name from the directory itself comes first; an empty result ends the walk in WalkDownTo.
  if (DosNameOfEntry(host_dir, host_name, dos_name) == 0) return dos_name;
  // A directory that cannot be listed: its plain 8.3 name.
  return PlainDosName(host_name).value_or("");
}

}  // namespace brevanto
