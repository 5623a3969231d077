// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_file_access.h"

namespace brevanto {

// A file pattern argument of BACKUP or RESTORE ("C:\*.qmd", "C:\KUNDEN\*.QMD",
// "*.qmd", "C:\KUNDEN") resolved on the drives the program uses.
struct ResolvedPattern {
  int drive = 0;                       // 1 = A
  std::string root;                    // the host directory of the drive
  std::vector<std::string> host_dirs;  // the directory below the root, host names
  std::string pattern;                 // DOS pattern in upper case ("*.QMD"); "*.*" for a directory alone
  bool exists = true;                  // false: the directory is not there (yet)
};

// Resolves a pattern argument; its last component is the pattern, unless it names
// an existing directory. A directory that does not exist fails with
// kPathNotFound, unless allow_missing: then (for an absolute path only) its
// components stand as they are typed, to be made when needed. Fails also with
// kInvalidDrive and kDriveNotReady, and kPathNotFound for a malformed name.
int ResolveFilePattern(CommandFileSystem& fs, std::string_view argument, bool allow_missing, ResolvedPattern& out);

// A drive alone ("a:", "B:"): its number, or 0 when the text is not one.
int DriveOfArgument(std::string_view argument);

// "A:" for drive 1.
std::string DriveName(int drive);

// The host directory of a drive's root, empty when the drive is not ready.
std::string DriveHostRoot(const CommandFileSystem& fs, int drive);

}  // namespace brevanto
