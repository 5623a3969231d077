// SPDX-License-Identifier: GPL-3.0-or-later
// Dates of birth between GEBOREN (dd.mm.yy) and the contact formats' full dates.
#include <gtest/gtest.h>

#include "convert/birthday.h"
#include "convert/convert_fixture.h"

namespace brevanto {

namespace {

using convert_test::kToday;  // 25 December 2026

// A year of 0 stands for a date that has a day and a month but no year, which is a valid result.
struct DateCase {
  const char* text;
  int year, month, day;  // year -1: no date
};

template <typename Read>
void ExpectDates(const std::vector<DateCase>& cases, Read read) {
  for (const auto& c : cases) {
    auto date = read(c.text);
    if (c.year < 0) {
      // A missing date ends the case here, before the comparisons below dereference it.
      EXPECT_FALSE(date) << c.text;
      continue;
    }
    ASSERT_TRUE(date) << c.text;
    EXPECT_EQ(date->year, c.year) << c.text;
    EXPECT_EQ(date->month, c.month) << c.text;
    EXPECT_EQ(date->day, c.day) << c.text;
  }
}

TEST(Birthday, GeborenTakesTheCenturyThatPutsTheDateInThePast) {
  // Today itself still counts as past: 25.12.26 gives 2026, while one day later falls back to
  // 1926. A day that the chosen year lacks, such as 29.02.01, gives no date instead of being
  // moved.
  const std::vector<DateCase> cases = {
      {"15.03.90", 1990, 3, 15},     {"25.12.26", 2026, 12, 25},
      {"26.12.26", 1926, 12, 26},    {"01.01.00", 2000, 1, 1},
      {"29.02.00", 2000, 2, 29},     {"29.02.01", -1, 0, 0},
      {"31.04.90", -1, 0, 0},        {"1.3.90", 1990, 3, 1},
      {" 15.03.1990 ", 1990, 3, 15}, {"15.03.", 0, 3, 15},
      {"unbek.", -1, 0, 0},          {"15-03-90", -1, 0, 0},
      {"00.00.00", -1, 0, 0},        {"", -1, 0, 0},
      {"12.13.90", -1, 0, 0},
  };
  ExpectDates(cases, [](const char* text) { return BirthDateFromGeboren(text, kToday); });
}

TEST(Birthday, ContactFormsOfEveryToolAreRead) {
  // The separator decides the order: dots put the day first, slashes the month, so 3/15/1990 is 15
  // March. Dates made of zeros count as none.
  const std::vector<DateCase> cases = {
      {"1990-03-15", 1990, 3, 15},
      {"19900315", 1990, 3, 15},
      {"--03-15", 0, 3, 15},
      {"--0315", 0, 3, 15},
      {"1990-03-15T00:00:00Z", 1990, 3, 15},
      {"15.03.1990", 1990, 3, 15},
      {"15.3.90", 1990, 3, 15},
      {"3/15/1990", 1990, 3, 15},
      {"0/0/00", -1, 0, 0},
      {"00.00.0000", -1, 0, 0},
      {"1990-02-30", -1, 0, 0},
      {"gestern", -1, 0, 0},
  };
  ExpectDates(cases, [](const char* text) { return BirthDateFromContact(text, kToday); });
}

TEST(Birthday, WrittenFormsAndTheCenturyThatComesBack) {
  EXPECT_EQ(GeborenText({1990, 3, 5}), "05.03.90");
  EXPECT_EQ(GeborenText({0, 3, 5}), "05.03.");
  EXPECT_EQ(IsoDate({1990, 3, 5}, false), "1990-03-05");
  EXPECT_EQ(IsoDate({1990, 3, 5}, true), "19900305");
  EXPECT_EQ(IsoDate({0, 3, 5}, false), "--03-05");
  EXPECT_EQ(IsoDate({0, 3, 5}, true), "--0305");
  EXPECT_EQ(OutlookDate({1990, 3, 5}), "3/5/1990");
  EXPECT_TRUE(CenturyComesBack({1990, 3, 5}, kToday));
  EXPECT_TRUE(CenturyComesBack({2001, 12, 24}, kToday));
  EXPECT_FALSE(CenturyComesBack({1920, 5, 1}, kToday));  // "01.05.20" reads as 2020
  // Written as 01.01.27 this lies after today, so it would be read back as 1927.
  EXPECT_FALSE(CenturyComesBack({2027, 1, 1}, kToday));
}

}  // namespace

}  // namespace brevanto
