// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system_clock.h"

#include <cerrno>
#include <ctime>

namespace brevanto {

namespace {

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

CalendarDate SystemClock::Today() {
  std::tm local = LocalNow();
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

TimeOfDay SystemClock::Now() {
  std::tm local = LocalNow();
  // A leap second (60) is shown as the last second of its minute.
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
}

void SystemClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec remaining{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {}
}

}  // namespace brevanto
