// The drive map of the host file system and where the program starts on it.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/dos_names.h"
#include "platform/linux/host_directory.h"
#include "platform/linux/host_file_system.h"

namespace {

// Turns the drive settings into host directories for 26 DOS drives and finds the drive and
// directory the program starts in. FromEnvironment gathers the current directory and the home,
// DriveConfigFrom makes the map, and the constructor resolves the roots before PlaceAtStart
// compares them with the start directory. The comparison goes by path components, so a symbolic
// link left on one side would hide a match. A path that realpath cannot resolve is used unchanged.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer)) return buffer;
  return path;
}

// Empty parts are dropped: "/srv//data/" gives "srv" and "data", and "/" gives no parts at all, so
// LiesInside finds every path inside it.
std::vector<std::string> Components(const std::string& host_path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < host_path.size()) {
    std::size_t slash = host_path.find('/', i);
    if (slash == std::string::npos) slash = host_path.size();
    if (slash > i) parts.push_back(host_path.substr(i, slash - i));
    i = slash + 1;
  }
  return parts;
}

// True when inner lies in outer or is outer (both absolute and canonical).
bool LiesInside(const std::vector<std::string>& inner, const std::vector<std::string>& outer) {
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
    // An unset or empty variable leaves the drive without a root; a relative value counts from the
    // start directory.
    if (value && *value) config.roots[i] = Absolute(value, start_directory);
  }
  // Without a setting of its own, C gets the home or "/", whichever holds the start directory.
  if (!config.roots[2]) {
    bool in_home = !home.empty() && LiesInside(Components(RealPath(start_directory)), Components(RealPath(home)));
    config.roots[2] = in_home ? home : std::string("/");
  }
  return config;
}

std::unique_ptr<HostFileSystem> HostFileSystem::FromEnvironment() {
  char cwd[PATH_MAX];
  std::string start = getcwd(cwd, sizeof cwd) ? cwd : "/";
  std::string home;
  // An empty HOME counts as unset, and the password entry decides.
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return std::make_unique<HostFileSystem>(
      DriveConfigFrom([](const char* name) { return std::getenv(name); }, start, home));
}

HostFileSystem::HostFileSystem(HostDriveConfig config) {
  for (int i = 0; i < 26; ++i)
    if (config.roots[i]) drives_[i].root = RealPath(*config.roots[i]);
  PlaceAtStart(RealPath(config.start_directory));
}

void HostFileSystem::PlaceAtStart(const std::string& start_directory) {
  std::vector<std::string> start = Components(start_directory);
  int best = 0;
  std::size_t best_depth = 0;
  for (int d = 1; d <= 26; ++d) {
    const std::string& root = drives_[d - 1].root;
    if (root.empty()) continue;
    std::vector<std::string> parts = Components(root);
    // The deepest root wins, and on a tie the earlier letter. With C at /srv and D at /srv/data, a
    // start in /srv/data/in picks D (depth 2 over 1) and leaves "in" for the walk below.
    if (LiesInside(start, parts) && (best == 0 || parts.size() > best_depth)) {
      best = d;
      best_depth = parts.size();
    }
  }
  // No root holds the start directory: take C if it has a root, else the first drive that has one,
  // and stay in its root directory. Drives count from 1 here, so 0 means none yet.
  if (best == 0) {
    current_drive_ = DriveExists(3) && !drives_[2].root.empty() ? 3 : 0;
    for (int d = 1; d <= 26 && current_drive_ == 0; ++d)
      if (!drives_[d - 1].root.empty()) current_drive_ = d;
    if (current_drive_ == 0) current_drive_ = 3;
    return;
  }
  current_drive_ = best;
  Drive& drive = drives_[best - 1];
  std::string dir = drive.root;
  for (std::size_t i = best_depth; i < start.size(); ++i) {
    std::vector<HostEntry> entries;
    std::string dos_name;
    if (ReadHostDirectory(dir, entries) == 0) {
      for (const auto& e : entries)
        if (e.host_name == start[i]) dos_name = e.dos_name;
    } else if (auto plain = HostNameToCp437(start[i]); plain && CanonicalDosName(*plain) == DosUpper(*plain)) {
      dos_name = DosUpper(*plain);  // a directory that cannot be listed: its plain 8.3 name
    }
    if (dos_name.empty()) break;  // unreadable on the way: stay at what could be named
    // Both lists grow together, so the same index names one directory in its host and its DOS
    // form.
    drive.host_dirs.push_back(start[i]);
    drive.dos_dirs.push_back(dos_name);
    dir += (dir == "/" ? "" : "/") + start[i];
  }
}
