// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_directory.h"

namespace brevanto {

// The listings of the last few host directories read, used again while each
// directory stands as it stood when it was read, so that one command that
// resolves names in a directory again and again (an open, the editor, the
// print; the two scans of the file manager) lists it once.
//
// A directory shows a change in its times. A listing is kept only where a
// change after the reading is sure to show: on a file system that stamps
// changes with the time of day to a fraction of a second, and when the
// directory's last change lies some time before the reading (a change within
// the same tick could leave the times as they were). Every write of the
// program itself drops the kept listings.
class HostListingCache {
 public:
  using Listing = std::shared_ptr<const std::vector<HostEntry>>;

  // What shows a change of a directory: its identity and its times.
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    bool fine_times = false;  // on a file system whose times show every change
  };
  // The stamp of a host directory now; nullopt when it cannot be examined.
  static std::optional<Stamp> StampOf(const std::string& host_dir);

  // The listing kept of host_dir when the directory stands unchanged since
  // it was read; nullptr otherwise (and a listing that is out of date is dropped).
  Listing Find(const std::string& host_dir);
  // Keeps a listing of host_dir that was read after its stamp `before` was
  // taken, at the time of day `read_at` (taken before that): when a change
  // after the reading is sure to show.
  void Keep(const std::string& host_dir, const Stamp& before, const timespec& read_at, Listing listing);
  // Drops every listing kept.
  void Forget() { kept_.clear(); }

  // Drops the kept listings when it goes out of scope: at the end of every
  // write of the program, whatever the write came to.
  class ForgetAfterWrite {
   public:
    explicit ForgetAfterWrite(HostListingCache& cache) : cache_(cache) {}
    ~ForgetAfterWrite() { cache_.Forget(); }
    ForgetAfterWrite(const ForgetAfterWrite&) = delete;
    ForgetAfterWrite& operator=(const ForgetAfterWrite&) = delete;

   private:
    HostListingCache& cache_;
  };

 private:
  struct Kept {
    std::string host_dir;
    Stamp stamp;
    Listing listing;
  };
  std::vector<Kept> kept_;  // the oldest first
};

}  // namespace brevanto
