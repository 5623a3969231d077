// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "platform/dos_file_system.h"

namespace brevanto {

// Whether two DOS paths name one and the same existing host file, however they
// are spelt: case, blanks, an alias, another path, a link to it. Compares the
// host identity (device and inode) of what each path names; false when either
// does not exist or cannot be resolved.
bool NameSameFile(DosFileSystem& files, std::string_view first, std::string_view second);

}  // namespace brevanto
