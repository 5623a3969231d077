// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_paths.h"

#include <cctype>
#include <filesystem>

#include "host/host_directory.h"
#include "platform/dos_error.h"
#include "platform/dos_names.h"

namespace brevanto {

namespace {

// Resolves a typed file pattern into a drive, its host root, the host directories below that root
// and a canonical DOS pattern. ResolveFilePattern splits the argument and looks the directory up
// through the file system; its components come from the host path, or from the typed text where a
// missing directory is allowed. On an error the result may be partly filled.
std::vector<std::string> HostComponentsBelow(const std::string& root, const std::string& host_path) {
  std::vector<std::string> parts;
  // The root relative to itself is ".", so it yields an empty list.
  for (const auto& part : std::filesystem::path(host_path).lexically_relative(root))
    if (part != ".") parts.push_back(part.string());
  return parts;
}

// The components of an absolute DOS directory ("C:\NEU\KUNDEN") as host names.
int TypedComponents(std::string_view dir, std::vector<std::string>& out) {
  if (dir.size() < 3 || dir[1] != ':' || (dir[2] != '\\' && dir[2] != '/')) return dos::kPathNotFound;
  std::size_t i = 3;
  while (i < dir.size()) {
    std::size_t end = dir.find_first_of("\\/", i);
    if (end == std::string_view::npos) end = dir.size();
    // Doubled separators leave an empty piece, which is skipped.
    if (end > i) {
      auto name = CanonicalDosName(dir.substr(i, end - i));
      if (!name || *name == "." || *name == "..") return dos::kPathNotFound;
      out.push_back(DosNameToHost(*name));
    }
    i = end + 1;
  }
  return dos::kOk;
}

}  // namespace

int DriveOfArgument(std::string_view argument) {
  if (argument.size() != 2 || argument[1] != ':' || !std::isalpha(static_cast<unsigned char>(argument[0]))) return 0;
  return std::toupper(static_cast<unsigned char>(argument[0])) - 'A' + 1;
}

std::string DriveName(int drive) { return std::string(1, static_cast<char>('A' + drive - 1)) + ":"; }

std::string DriveHostRoot(const CommandFileSystem& fs, int drive) {
  std::string root;
  // Cleared on failure, so that an empty root is the one sign callers need to test.
  if (fs.HostPath(DriveName(drive) + "\\", root) != dos::kOk) root.clear();
  return root;
}

int ResolveFilePattern(CommandFileSystem& fs, std::string_view argument, bool allow_missing, ResolvedPattern& out) {
  out = ResolvedPattern{};
  std::string dir(argument), last;
  std::size_t cut = argument.find_last_of("\\/");
  if (cut != std::string_view::npos) {
    dir = std::string(argument.substr(0, cut + 1));
    last = std::string(argument.substr(cut + 1));
  } else if (argument.size() >= 2 && argument[1] == ':') {
    dir = std::string(argument.substr(0, 2));
    last = std::string(argument.substr(2));
  } else {
    dir.clear();
    last = std::string(argument);
  }
  // "C:\KUNDEN\" loses its last separator, but "C:\" and "\" keep theirs: "C:" alone would mean
  // the drive's current directory.
  if (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/') && dir[dir.size() - 2] != ':') dir.pop_back();

  // A last component without wildcards that names a directory is the directory.
  std::string host;  // the directory's host path, once it is known to be one
  std::string whole;
  // With an existing directory KUNDEN, "C:\KUNDEN" becomes that directory with "*.*"; otherwise
  // KUNDEN is the pattern within "C:\".
  if (!last.empty() && last.find_first_of("*?") == std::string::npos && fs.HostPath(argument, whole) == dos::kOk &&
      IsHostDirectory(whole)) {
    dir = std::string(argument);
    last.clear();
    host = std::move(whole);
  }
  auto pattern = CanonicalDosName(last.empty() ? "*.*" : last, true);
  if (!pattern || *pattern == "." || *pattern == "..") return dos::kPathNotFound;
  out.pattern = *pattern;

  std::string full;
  int code = fs.FullPath(dir.empty() ? "." : dir, full);
  if (code == dos::kPathNotFound && allow_missing && DriveOfArgument(dir.substr(0, 2)) != 0) {
    out.drive = DriveOfArgument(dir.substr(0, 2));
    out.root = DriveHostRoot(fs, out.drive);
    out.exists = false;
    // TypedComponents can still refuse: "C:NEU\*.*" leaves "C:NEU", which has no separator after
    // the colon and so is not absolute.
    return out.root.empty() ? dos::kDriveNotReady : TypedComponents(dir, out.host_dirs);
  }
  if (code != dos::kOk) return code;
  if (host.empty()) {
    if (int c = fs.HostPath(dir.empty() ? "." : dir, host)) return c;
    if (!IsHostDirectory(host)) return dos::kPathNotFound;
  }
  // The drive is taken from the full path because the argument may name none, as in "*.qmd".
  out.drive = DriveOfArgument(full.substr(0, 2));
  out.root = DriveHostRoot(fs, out.drive);
  out.host_dirs = HostComponentsBelow(out.root, host);
  return dos::kOk;
}

}  // namespace brevanto
