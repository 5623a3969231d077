// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/change_date.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "password_fixture.h"
#include "shell/main_loop.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

// Sets the host file's time of last change to a local date and time.
void SetChangeTime(const TestMachine& m, int year, int month, int day, int hour, int minute) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so March 1992 is stored as 92 and 2.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  // With -1 mktime works out itself whether summer time applied on that date; a fixed 0 would
  // shift summer dates by an hour.
  local.tm_isdst = -1;
  timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  // A failed ASSERT leaves only this function, and the test that called it runs on.
  ASSERT_EQ(utimensat(AT_FDCWD, m.drive.HostPath(kPasswordFileName).c_str(), times, 0), 0);
}

TEST(ChangeDate, LinesWithTheirBlanksAndZeros) {
  struct Case {
    DosDateTime stamp;
    const char* date;
    const char* time;
  };
  // Day, month and hour below ten get a leading blank, minutes a leading zero: 9:05 on 5 March
  // gives " 5. 3." and " 9:05". 2107 is the last year a DOS time stamp can hold.
  const Case cases[] = {
      {{2026, 10, 1, 14, 30, 0}, "Änderung am  1.10.2026", "         um 14:30 Uhr "},
      {{1992, 3, 5, 9, 5, 0}, "Änderung am  5. 3.1992", "         um  9:05 Uhr "},
      {{1999, 12, 31, 23, 59, 59}, "Änderung am 31.12.1999", "         um 23:59 Uhr "},
      {{2000, 1, 10, 0, 0, 0}, "Änderung am 10. 1.2000", "         um  0:00 Uhr "},
      {{2107, 9, 9, 10, 10, 0}, "Änderung am  9. 9.2107", "         um 10:10 Uhr "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeDateLine(c.stamp), cp437(c.date));
    EXPECT_EQ(ChangeTimeLine(c.stamp), cp437(c.time));
    // The width counts CP437 bytes, in which Ä is one; in UTF-8 the same line would take 23.
    EXPECT_EQ(ChangeDateLine(c.stamp).size(), 22u);
    EXPECT_EQ(ChangeTimeLine(c.stamp).size(), 22u);
  }
}

TEST(ChangeDate, NoteBoxFromTheMenuWithTheFilesTimeStamp) {
  const std::tuple<int, int, int, int, int, const char*, const char*> cases[] = {
      {2025, 10, 1, 14, 30, "Änderung am  1.10.2025", "         um 14:30 Uhr "},
      {1992, 3, 5, 9, 5, "Änderung am  5. 3.1992", "         um  9:05 Uhr "},
  };
  for (const auto& [year, month, day, hour, minute, date, time] : cases) {
    TestMachine m;
    m.Start();
    // This must follow Start, which leaves the password file on the drive; before it there is no
    // file to stamp.
    SetChangeTime(m, year, month, day, hour, minute);
    m.keys.Press({"Alt+P", "Down", "Return"});
    auto outcome = m.Run([&] { RunMainLoop(m.platform, m.state); });
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(m.Text(51, 5, 22), date);
    EXPECT_EQ(m.Text(51, 6, 22), time);
    EXPECT_EQ(BackgroundAt(m.console, 51, 5), kGreen);
  }
}

TEST(ChangeDate, TheKeyThatEndsTheWaitReachesTheMenuBar) {
  // Return there chooses item 1 of menu 4: the password change.
  TestMachine m;
  m.keys.Press({"Alt+P", "Down", "Return", "Return"});
  auto outcome = m.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(31, 9, 21), "   Passwort ändern   ");
  EXPECT_EQ(m.Text(3, 21, 25), "Neues Passwort eingeben: ");

  // Esc there opens menu 1.
  TestMachine n;
  n.keys.Press({"Alt+P", "Down", "Return", "Esc"});
  outcome = n.Start();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(n.state.menu_number, 1);
  EXPECT_EQ(n.Text(5, 4, 20), " Öffnen           F3");
}

TEST(ChangeDate, APathThatDoesNotExist) {
  TestMachine m;
  m.Start();
  // Here the directory itself is missing, which gives another alert than a missing file in a
  // directory that exists.
  m.state.password_file_path = "C:\\WEG\\brevanto.cfg";
  auto outcome = m.Run([&] { ShowChangeDate(m.platform, m.state.password_file_path); });
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(51, 4, 20), " Falscher Pfad      ");
  EXPECT_EQ(BackgroundAt(m.console, 52, 4), kRed);
}

TEST(ChangeDate, APasswordFileGoneSinceTheLogin) {
  TestMachine m;
  m.Start();
  // The file is deleted on the host after the login has read it, so the command has to look for it
  // again.
  std::remove(m.drive.HostPath(kPasswordFileName).c_str());
  m.keys.Press({"Alt+P", "Down", "Return"});
  auto outcome = m.Run([&] { RunMainLoop(m.platform, m.state); });
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(51, 4, 21), " Passwortdatei fehlt ");
  // The alert replaces the note box; no part of a date may be drawn.
  EXPECT_EQ(m.Screen().find("Änderung"), std::string::npos);
}

}  // namespace

}  // namespace brevanto
