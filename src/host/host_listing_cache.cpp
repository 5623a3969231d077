// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_listing_cache.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <algorithm>

namespace brevanto {

namespace {

// How many listings are kept: the directories one command works in.
constexpr std::size_t kListingsKept = 4;
// How long before a reading a directory's last change must lie for the
// reading to be kept: longer than a tick of the clock that stamps changes.
constexpr long kSettledNanoseconds = 50'000'000;

// File systems that stamp every change with the time of day to a tick or
// finer. Others (network file systems with their own clocks and caches, FAT
// with its two seconds, FUSE) are listed anew each time.
bool HasFineTimes(const std::string& host_dir) {
  struct statfs fs {};
  if (statfs(host_dir.c_str(), &fs) != 0) return false;
  constexpr unsigned long kZfsMagic = 0x2FC12FC1;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case kZfsMagic: return true;
    default: return false;
  }
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Unchanged(const HostListingCache::Stamp& a, const HostListingCache::Stamp& b) {
  return a.device == b.device && a.inode == b.inode && SameTime(a.modified, b.modified) &&
         SameTime(a.changed, b.changed);
}

// Whether `time` lies at least the settling time before `reading`.
bool SettledBefore(const timespec& time, const timespec& reading) {
  const long long gap_seconds = static_cast<long long>(reading.tv_sec) - static_cast<long long>(time.tv_sec);
  const long long gap = gap_seconds * 1'000'000'000LL + (reading.tv_nsec - time.tv_nsec);
  return gap >= kSettledNanoseconds;
}

// The identity and times of a directory (without the file system's kind).
std::optional<HostListingCache::Stamp> TimesOf(const std::string& host_dir) {
  struct stat st {};
  if (stat(host_dir.c_str(), &st) != 0) return std::nullopt;
  HostListingCache::Stamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.modified = st.st_mtim;
  stamp.changed = st.st_ctim;
  return stamp;
}

}  // namespace

std::optional<HostListingCache::Stamp> HostListingCache::StampOf(const std::string& host_dir) {
  std::optional<Stamp> stamp = TimesOf(host_dir);
  if (stamp) stamp->fine_times = HasFineTimes(host_dir);
  return stamp;
}

HostListingCache::Listing HostListingCache::Find(const std::string& host_dir) {
  auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.host_dir == host_dir; });
  if (kept == kept_.end()) return nullptr;
  if (const std::optional<Stamp> now = TimesOf(host_dir); now && Unchanged(kept->stamp, *now)) return kept->listing;
  kept_.erase(kept);
  return nullptr;
}

void HostListingCache::Keep(const std::string& host_dir, const Stamp& before, const timespec& read_at,
                            Listing listing) {
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.host_dir == host_dir; }),
              kept_.end());
  if (!before.fine_times || !SettledBefore(before.modified, read_at) || !SettledBefore(before.changed, read_at)) return;
  if (kept_.size() == kListingsKept) kept_.erase(kept_.begin());
  kept_.push_back({host_dir, before, std::move(listing)});
}

}  // namespace brevanto
