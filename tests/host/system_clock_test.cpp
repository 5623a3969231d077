// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace brevanto {

namespace {

TEST(SystemClock, TodayAndNowAreLocalTime) {
  SystemClock clock;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CalendarDate today = clock.Today();
  TimeOfDay time = clock.Now();
  if (local.tm_hour == 23 && local.tm_min == 59) GTEST_SKIP() << "too close to midnight";
  EXPECT_EQ(today.year, local.tm_year + 1900);
  EXPECT_EQ(today.month, local.tm_mon + 1);
  EXPECT_EQ(today.day, local.tm_mday);
  EXPECT_EQ(today.weekday, local.tm_wday);
  EXPECT_EQ(time.hour, local.tm_hour);
  EXPECT_GE(time.SecondsSinceMidnight(), local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

TEST(SystemClock, SleepWaitsAtLeastThatLong) {
  SystemClock clock;
  auto start = std::chrono::steady_clock::now();
  clock.Sleep(30);
  clock.Sleep(0);
  clock.Sleep(-5);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace

}  // namespace brevanto
