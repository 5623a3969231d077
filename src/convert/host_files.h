// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/stat.h>
#include <string>

#include "host/host_work_file.h"  // MakeWorkFile

namespace brevanto {

// Plain host file steps of the contacts export. Each returns 0 or errno.

// Reads a regular file whole, without following a symbolic link unless
// follow_links; st gets its status. Anything but a regular file gives EINVAL.
int ReadWholeFile(const std::string& path, std::string& data, struct stat& st, bool follow_links = false);
// Writes all bytes, going on after short writes and interruptions by no signal.
int WriteAll(int fd, const char* data, std::size_t size);
// Makes a rename in the directory of `path` durable.
int SyncDirectoryOf(const std::string& path);
// The directory part of a host path ("/" for "/x").
std::string DirectoryOf(const std::string& path);

}  // namespace brevanto
