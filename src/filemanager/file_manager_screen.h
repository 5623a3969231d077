// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "platform/clock.h"

namespace brevanto {

// The frame of the file manager, " Inhaltsverzeichnis ", over columns 9 to 71 of
// rows 2 to 24: the column titles on row 3, the path and the list inside
// (entry_list_view.h), the status below the double line of row 20. Ends with the
// colours black on light grey.
void ContentsFrame(Console& console);

// The status lines: the entry count and the byte total left of column 34 (rows
// 21 and 23), the free space of the drive and the date with its weekday right
// of it. Numbers too long for their fields are written whole.
void DrawStatus(Console& console, int count, std::int64_t byte_total, const CalendarDate& date,
                std::uint64_t free_space);

// The German name of a day of the week, 0 "Sonntag" to 6 "Samstag".
std::string_view WeekdayName(int weekday);

}  // namespace brevanto
