// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace brevanto {

struct CalendarDate {
  int year = 0;     // four digits
  int month = 0;    // 1..12
  int day = 0;      // 1..31
  int weekday = 0;  // 0 Sunday .. 6 Saturday
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
  int SecondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
};

// Today's date and the time of day (local time), and millisecond waits.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDate Today() = 0;
  virtual TimeOfDay Now() = 0;
  virtual void Sleep(int milliseconds) = 0;
};

}  // namespace brevanto
