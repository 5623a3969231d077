// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace brevanto {

// Dates of birth between the address record's GEBOREN (dd.mm.yy, a text field
// the program never checks) and the full dates of the contact formats.

struct BirthDate {
  int year = 0;  // 0 when the year is not known ("--03-15")
  int month = 0;
  int day = 0;
};

// A GEBOREN text read as a date: "15.03.90", also "1.3.90", "15.03.1990" and
// blanks around it. A two-digit year is taken in the century that puts the
// date in the past (not after today). A date without a year ("15.03.") keeps
// year 0. nullopt when the text is no valid date.
std::optional<BirthDate> BirthDateFromGeboren(std::string_view text, const CalendarDate& today);

// The GEBOREN text of a date: "15.03.90", or "15.03." without a year.
std::string GeborenText(const BirthDate& date);

// Whether the two-digit year of GeborenText gives the date's own year back
// under the century rule, as of today.
bool CenturyComesBack(const BirthDate& date, const CalendarDate& today);

// How a date with slashes whose day and month could change places ("3/4/1980")
// is read: as a German header's file writes it (day first), as an English
// one's (month first), or, where no header tells, month first as Outlook's
// English export writes it.
enum class DateOrder { kUnknown, kDayFirst, kMonthFirst };

// A birthday as the contact formats write it: ISO 8601 "1990-03-15" (vCard 3.0,
// Google), "19900315" (vCard 4.0), "--03-15" / "--0315" without a year, a
// timestamp with a time behind the date, "15.03.1990" or "15.3.90" (German
// tools), "3/15/1990" (English Outlook). Outlook's empty dates ("0/0/00",
// "00.00.0000") give nullopt, as do texts that are no valid date.
std::optional<BirthDate> BirthDateFromContact(std::string_view text, const CalendarDate& today);
// The same; a date with slashes is read day first where only that reading is
// a date ("14/3/1980"), month first where only that one is ("3/14/1980"), and
// otherwise in `order`, which sets `guessed`.
std::optional<BirthDate> BirthDateFromContact(std::string_view text, const CalendarDate& today, DateOrder order,
                                              bool& guessed);

// A "today" after every date, for reading a birthday the contact holds
// already: its year is written in full, and no date is refused as future.
inline constexpr CalendarDate kAfterEveryDate{9999, 12, 31, 0};

// ISO 8601 forms: extended "1990-03-15" / "--03-15" and basic "19900315" / "--0315".
std::string IsoDate(const BirthDate& date, bool basic);
// The order of day and month a date with slashes shows: kDayFirst where only
// that reading is a date ("14/3/1980"), kMonthFirst where only that one is
// ("3/14/1980"), kUnknown for any other text.
DateOrder DateOrderShownBy(std::string_view text, const CalendarDate& today);

// Whether two dates are one day (a year of 0, not known, matches only another 0).
bool SameDate(const BirthDate& a, const BirthDate& b);
// Outlook's English form: "3/15/1990"; without a year nothing can be written.
std::string OutlookDate(const BirthDate& date);

}  // namespace brevanto
