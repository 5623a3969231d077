// SPDX-License-Identifier: GPL-3.0-or-later
// The listings kept for a command: used again only while the directory's
// times show no change, and only where a change after the reading is sure
// to show in them.
#include "host/host_listing_cache.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_drive.h"

namespace brevanto {

namespace {

timespec Plus(timespec time, long milliseconds) {
  time.tv_sec += milliseconds / 1000;
  time.tv_nsec += (milliseconds % 1000) * 1'000'000;
  if (time.tv_nsec >= 1'000'000'000) {
    time.tv_sec += 1;
    time.tv_nsec -= 1'000'000'000;
  }
  return time;
}

HostListingCache::Listing ListingOf(std::string name) {
  return std::make_shared<const std::vector<HostEntry>>(std::vector<HostEntry>{{name, name}});
}

struct ListingCache : ::testing::Test {
  TempDrive drive;
  HostListingCache cache;

  // The stamp of a directory whose contents last changed an hour ago, read
  // now: the later of its two times is its change time, which is now.
  HostListingCache::Stamp SettledDirectory(const std::string& relative) {
    drive.MakeDir(relative);
    const std::string dir = drive.HostPath(relative);
    const timespec hour_ago{time(nullptr) - 3600, 0};
    const timespec times[2] = {hour_ago, hour_ago};
    EXPECT_EQ(utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
    auto stamp = HostListingCache::StampOf(dir);
    EXPECT_TRUE(stamp);
    return *stamp;
  }
};

TEST_F(ListingCache, AListingServesWhileItsDirectoryStandsUnchanged) {
  const HostListingCache::Stamp stamp = SettledDirectory("d");
  if (!stamp.fine_times) GTEST_SKIP() << "the temporary directory lies on a file system with coarse times";
  const std::string dir = drive.HostPath("d");
  cache.Keep(dir, stamp, Plus(stamp.changed, 1000), ListingOf("a"));
  ASSERT_NE(cache.Find(dir), nullptr);
  EXPECT_EQ(cache.Find(dir)->front().host_name, "a");
  // A change by anyone shows in the times: the listing is dropped.
  drive.WriteFile("d/neu", "");
  EXPECT_EQ(cache.Find(dir), nullptr);
  EXPECT_EQ(cache.Find(dir), nullptr);
}

TEST_F(ListingCache, AListingOfADirectoryThatChangedJustBeforeIsNotKept) {
  const HostListingCache::Stamp stamp = SettledDirectory("d");
  const std::string dir = drive.HostPath("d");
  // Changed 10 ms before the reading: a change right after it could fall
  // into the same tick of the clock and leave the times as they are.
  cache.Keep(dir, stamp, Plus(stamp.changed, 10), ListingOf("a"));
  EXPECT_EQ(cache.Find(dir), nullptr);
}

TEST_F(ListingCache, TheLastFewListingsAreKeptAndAWriteForgetsThemAll) {
  std::vector<std::string> dirs;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    const HostListingCache::Stamp stamp = SettledDirectory(name);
    if (!stamp.fine_times) GTEST_SKIP() << "the temporary directory lies on a file system with coarse times";
    dirs.push_back(drive.HostPath(name));
    cache.Keep(dirs.back(), stamp, Plus(stamp.changed, 1000), ListingOf(name));
  }
  EXPECT_EQ(cache.Find(dirs[0]), nullptr);  // the oldest made room
  for (std::size_t i = 1; i < dirs.size(); ++i) EXPECT_NE(cache.Find(dirs[i]), nullptr) << dirs[i];
  {
    const HostListingCache::ForgetAfterWrite write(cache);
    EXPECT_NE(cache.Find(dirs[1]), nullptr);
  }
  for (const std::string& dir : dirs) EXPECT_EQ(cache.Find(dir), nullptr) << dir;
}

}  // namespace

}  // namespace brevanto
