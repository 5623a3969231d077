// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <string>

#include "platform/dos_error.h"

namespace brevanto {

namespace {

// Turns each DOS path into a host path and then into a stat result, following symbolic links, so a
// link compares equal to its target.
bool HostIdentity(DosFileSystem& files, std::string_view path, struct stat& identity) {
  std::string host;
  if (files.HostPath(path, host) != dos::kOk) return false;
  return stat(host.c_str(), &identity) == 0;
}

}  // namespace

bool NameSameFile(DosFileSystem& files, std::string_view first, std::string_view second) {
  struct stat a {
  }, b{};
  if (!HostIdentity(files, first, a) || !HostIdentity(files, second, b)) return false;
  // Inode numbers are unique only within one file system, so the device must match too.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace brevanto
