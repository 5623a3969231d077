// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/directory_listings.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace brevanto {

DirectoryListings::DirectoryListings() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("no inotify");
}

DirectoryListings::~DirectoryListings() { close(fd_); }

void DirectoryListings::Watch(const std::string& host_dir) {
  const int watch = inotify_add_watch(fd_, host_dir.c_str(), IN_ACCESS | IN_OPEN);
  if (watch < 0) throw std::runtime_error("cannot watch " + host_dir);
  Collect();
  watched_[watch] = host_dir;
  counts_[host_dir] = 0;
}

int DirectoryListings::Count(const std::string& host_dir) {
  Collect();
  const int count = counts_[host_dir];
  counts_[host_dir] = 0;
  return count;
}

void DirectoryListings::Collect() {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) return;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      // Events of the directory itself (no name: not one of its entries).
      // A listing reads it in several calls between one open and its close;
      // the first read after an open counts.
      auto watched = watched_.find(event.wd);
      if (watched != watched_.end() && (event.mask & IN_ISDIR) && event.len == 0) {
        if (event.mask & IN_OPEN) opened_[event.wd] = true;
        if ((event.mask & IN_ACCESS) && opened_[event.wd]) {
          ++counts_[watched->second];
          opened_[event.wd] = false;
        }
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
    }
  }
}

}  // namespace brevanto
