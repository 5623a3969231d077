// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>
#include <string>

namespace brevanto {

// Host-side helpers for the file manager's tests: time stamps and sizes set on
// real files in a temporary drive.

// Sets the last change of a host file to a local date and time.
inline void SetModified(const std::string& host_path, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  const std::time_t when = std::mktime(&tm);
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  if (utimensat(AT_FDCWD, host_path.c_str(), times, 0) != 0) throw std::runtime_error("utimensat " + host_path);
}

// Gives a host file a size without writing its bytes (a sparse file).
inline void SetSize(const std::string& host_path, long long size) {
  if (truncate(host_path.c_str(), size) != 0) throw std::runtime_error("truncate " + host_path);
}

}  // namespace brevanto
