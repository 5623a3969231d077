// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file_system.h"
#include "platform/dos_names.h"

namespace brevanto {

// One entry of a host directory under its DOS name.
struct HostEntry {
  std::string host_name;  // UTF-8 as the host has it
  std::string dos_name;   // CP437
};

// The entries of a host directory ("." and ".." left out) with the DOS names
// AssignDosNames gives them. With `given`, the names given at the last reading
// are kept, and `given` then holds the names of this one. Returns 0, or the
// errno when it cannot be read (given stays as it was).
int ReadHostDirectory(const std::string& host_dir, std::vector<HostEntry>& entries, GivenDosNames* given = nullptr);

// The entry whose DOS name is dos_name (upper case), or nullptr.
const HostEntry* FindByDosName(const std::vector<HostEntry>& entries, std::string_view dos_name);

// The directory entry of a host path under a DOS name: size, local time stamp,
// attributes (directory; hidden for host names beginning with a dot; read-only
// for a file without write bits or that this user may not write; archive for files). A symbolic link is
// described by its target, a dangling one as an empty file. nullopt when the
// path cannot be examined at all.
std::optional<DosDirEntry> DescribeHostEntry(const std::string& host_path, const std::string& host_name,
                                             std::string dos_name);

// The directory part of a host path ("/" for "/x", "." for a bare name).
std::string HostDirectoryOf(const std::string& host_path);

// dir + "/" + name, without doubling the slash of the root "/".
std::string JoinHostPath(const std::string& dir, const std::string& name);

// Whether the host path is a directory (following symbolic links).
bool IsHostDirectory(const std::string& host_path);

// The user's home directory: $HOME when it is not empty, else the one the
// user database gives; empty when neither is known.
std::string HostHomeDirectory();

}  // namespace brevanto
