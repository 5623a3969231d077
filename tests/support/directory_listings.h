// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <string>

namespace brevanto {

// Counts how often host directories are listed (read with getdents), by
// watching them with inotify: a listing reads the directory, which an open
// for looking names up in it, a stat or a read of a file in it never does.
class DirectoryListings {
 public:
  DirectoryListings();
  ~DirectoryListings();
  DirectoryListings(const DirectoryListings&) = delete;
  DirectoryListings& operator=(const DirectoryListings&) = delete;

  // Starts counting the listings of a host directory (from 0).
  void Watch(const std::string& host_dir);
  // The listings of a watched directory since it was watched or last counted.
  int Count(const std::string& host_dir);

 private:
  void Collect();
  int fd_ = -1;
  std::map<int, std::string> watched_;  // by watch descriptor
  std::map<std::string, int> counts_;
  std::map<int, bool> opened_;  // by watch descriptor: opened and not read since
};

}  // namespace brevanto
