// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/birthday.h"

#include <array>
#include <cstdio>

#include "convert/text_encoding.h"

namespace brevanto {

namespace {

// The last two decimal digits of a number that is not negative.
void AppendTwoDigits(std::string& out, int n) {
  out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValidDate(const BirthDate& d) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.month < 1 || d.month > 12 || d.day < 1) return false;
  if (d.month == 2 && d.day == 29 && d.year != 0) return IsLeapYear(d.year);
  return d.day <= kDays[d.month - 1];
}

bool NotAfter(const BirthDate& d, const CalendarDate& today) {
  if (d.year != today.year) return d.year < today.year;
  if (d.month != today.month) return d.month < today.month;
  return d.day <= today.day;
}

// The year of a two-digit year: this century when that is not after today,
// otherwise the one before.
int FullYear(int two_digits, int month, int day, const CalendarDate& today) {
  const int century = today.year / 100 * 100;
  BirthDate candidate{century + two_digits, month, day};
  if (NotAfter(candidate, today) && IsValidDate(candidate)) return candidate.year;
  return century - 100 + two_digits;
}

// Up to three runs of digits of a date, without a heap allocation.
struct DigitRuns {
  std::array<std::string_view, 3> runs;
  std::size_t count = 0;
  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t i) const { return runs[i]; }
};

// Splits text at the separator into runs of digits; false when something else
// stands there, or when there are more than three runs (no date has them).
bool DigitParts(std::string_view text, char separator, DigitRuns& parts) {
  parts.count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      if (parts.count == parts.runs.size()) return false;
      parts.runs[parts.count++] = text.substr(start, i - start);
      start = i + 1;
    } else if (text[i] < '0' || text[i] > '9') {
      return false;
    }
  }
  return true;
}

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// day, month and year parts (year one, two or four digits, or empty) to a date.
std::optional<BirthDate> FromParts(std::string_view day, std::string_view month, std::string_view year,
                                   const CalendarDate& today) {
  if (day.empty() || day.size() > 2 || month.empty() || month.size() > 2) return std::nullopt;
  BirthDate d{0, Number(month), Number(day)};
  if (year.size() == 4) {
    d.year = Number(year);
    if (d.year == 0) return std::nullopt;
  } else if (year.size() == 2 || year.size() == 1) {
    d.year = FullYear(Number(year), d.month, d.day, today);
  } else if (!year.empty()) {
    return std::nullopt;
  }
  if (!IsValidDate(d)) return std::nullopt;
  return d;
}

}  // namespace

std::optional<BirthDate> BirthDateFromGeboren(std::string_view text, const CalendarDate& today) {
  text = Trimmed(text);
  DigitRuns parts;
  if (!DigitParts(text, '.', parts) || parts.size() != 3) return std::nullopt;
  return FromParts(parts[0], parts[1], parts[2], today);
}

std::string GeborenText(const BirthDate& date) {
  // Day and month of a valid date have two digits; the year is given by its last two.
  std::string text;
  AppendTwoDigits(text, date.day);
  text += '.';
  AppendTwoDigits(text, date.month);
  text += '.';
  if (date.year != 0) AppendTwoDigits(text, date.year % 100);
  return text;
}

bool CenturyComesBack(const BirthDate& date, const CalendarDate& today) {
  if (date.year == 0) return true;
  return FullYear(date.year % 100, date.month, date.day, today) == date.year;
}

std::optional<BirthDate> BirthDateFromContact(std::string_view text, const CalendarDate& today) {
  bool guessed = false;
  return BirthDateFromContact(text, today, DateOrder::kUnknown, guessed);
}

namespace {

// A date with slashes, first/second/year: where only one order of day and month gives a
// date, that one; otherwise (both could be either) the order asked for, a guess.
std::optional<BirthDate> SlashDate(const DigitRuns& parts, const CalendarDate& today, DateOrder order, bool& guessed) {
  auto month_first = FromParts(parts[1], parts[0], parts[2], today);
  auto day_first = FromParts(parts[0], parts[1], parts[2], today);
  if (!month_first || !day_first) return month_first ? month_first : day_first;
  if (SameDate(*month_first, *day_first)) return month_first;
  guessed = true;
  return order == DateOrder::kDayFirst ? day_first : month_first;
}

}  // namespace

std::optional<BirthDate> BirthDateFromContact(std::string_view text, const CalendarDate& today, DateOrder order,
                                              bool& guessed) {
  guessed = false;
  text = Trimmed(text);
  // A timestamp: only its date counts.
  if (std::size_t t = text.find('T'); t != std::string_view::npos) text = text.substr(0, t);
  DigitRuns parts;
  if (text.substr(0, 2) == "--") {
    std::string_view rest = text.substr(2);
    if (DigitParts(rest, '-', parts) && parts.size() == 2) return FromParts(parts[1], parts[0], "", today);
    if (rest.size() == 4 && DigitParts(rest, '-', parts) && parts.size() == 1)
      return FromParts(rest.substr(2, 2), rest.substr(0, 2), "", today);
    return std::nullopt;
  }
  if (DigitParts(text, '-', parts)) {
    if (parts.size() == 3 && parts[0].size() == 4) return FromParts(parts[2], parts[1], parts[0], today);
    if (parts.size() == 1 && text.size() == 8)
      return FromParts(text.substr(6, 2), text.substr(4, 2), text.substr(0, 4), today);
    return std::nullopt;
  }
  if (DigitParts(text, '.', parts) && parts.size() == 3) return FromParts(parts[0], parts[1], parts[2], today);
  if (DigitParts(text, '/', parts) && parts.size() == 3) return SlashDate(parts, today, order, guessed);
  return std::nullopt;
}

DateOrder DateOrderShownBy(std::string_view text, const CalendarDate& today) {
  DigitRuns parts;
  if (!DigitParts(Trimmed(text), '/', parts) || parts.size() != 3) return DateOrder::kUnknown;
  const bool month_first = FromParts(parts[1], parts[0], parts[2], today).has_value();
  const bool day_first = FromParts(parts[0], parts[1], parts[2], today).has_value();
  if (month_first == day_first) return DateOrder::kUnknown;
  return day_first ? DateOrder::kDayFirst : DateOrder::kMonthFirst;
}

bool SameDate(const BirthDate& a, const BirthDate& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::string IsoDate(const BirthDate& date, bool basic) {
  auto two = AppendTwoDigits;
  std::string text;
  if (date.year == 0) {
    text = "--";
  } else {
    two(text, date.year / 100);
    two(text, date.year % 100);
    if (!basic) text += '-';
  }
  two(text, date.month);
  if (!basic) text += '-';
  two(text, date.day);
  return text;
}

std::string OutlookDate(const BirthDate& date) {
  if (date.year == 0) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%d/%d/%04d", date.month, date.day, date.year);
  return text;
}

}  // namespace brevanto
