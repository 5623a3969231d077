// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/stat.h>
#include <string>

namespace brevanto {

// Plain host file steps of the contacts export. Each returns 0 or errno.

// Reads a regular file whole, without following a symbolic link unless
// follow_links; st gets its status. Anything but a regular file gives EINVAL.
int ReadWholeFile(const std::string& path, std::string& data, struct stat& st, bool follow_links = false);

}  // namespace brevanto
