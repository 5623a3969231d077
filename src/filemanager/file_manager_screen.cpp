// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_manager_screen.h"

#include <string>

#include "console/frame.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Paints the file manager's frame and fills in its status lines. ContentsFrame has to run before
// DrawStatus, because it blanks the whole inside, including the status rows. Numbers go into
// fields of fixed width, and the text after them continues where the field ended.
void WriteNumber(Console& console, int column, int row, std::uint64_t value, int width) {
  console.GotoCell(column, row);
  console.WriteField(std::to_string(value), width);
}

}  // namespace

void ContentsFrame(Console& console) {
  // The double rule is 61 cells wide and spans columns 10 to 70, both borders included; the thin
  // one covers columns 35 to 70 and ends in the right border.
  static const std::string rule = cp437("╠") + Repeat(cp437("═"), 59) + cp437("╣"),
                           thin_rule = Repeat(cp437("─"), 35) + cp437("╢"), title = cp437(" Inhaltsverzeichnis "),
                           headings = cp437(" Datei        Größe     Datum      Zeit    Dateiart");
  const std::string inside(59, ' ');
  console.SetColours(kLightGrey, kLightGrey);
  for (int row = 3; row <= 23; ++row) console.WriteAt(11, row, inside);
  console.SetColours(kBlack, kLightGrey);
  for (int row = 2; row <= 24; ++row) {
    console.WriteAt(9, row, " ");
    console.WriteAt(71, row, " ");
  }
  DrawDoubleFrame(console, 10, 2, 70, 24);
  console.WriteAt(31, 2, title);
  console.WriteAt(10, 20, rule);
  console.WriteAt(35, 22, thin_rule);
  // The junctions of column 34 come after the frame and the rules, since they replace single cells
  // of them: this one sits in the double rule, the last one in the bottom border.
  console.WriteAt(34, 20, cp437("╤"));
  console.WriteAt(34, 21, cp437("│"));
  console.WriteAt(34, 22, cp437("├"));
  console.WriteAt(34, 23, cp437("│"));
  console.WriteAt(34, 24, cp437("╧"));
  console.WriteAt(15, 3, headings);
}

void DrawStatus(Console& console, int count, std::int64_t byte_total, const CalendarDate& date,
                std::uint64_t free_space) {
  console.SetColours(kBlack, kLightGrey);
  // A negative count is shown as 0; cast to unsigned as it is, it would turn into a huge number.
  WriteNumber(console, 14, 21, static_cast<std::uint64_t>(count < 0 ? 0 : count), 8);
  console.WriteText(" Files ");
  console.GotoCell(13, 23);
  console.WriteField(std::to_string(byte_total), 9);
  console.WriteText(" Bytes");
  console.GotoCell(39, 23);
  console.WriteField(WeekdayName(date.weekday), 12);
  console.WriteText(" , ");
  console.WriteField(std::to_string(date.day), 2);
  console.WriteText(".");
  console.WriteField(std::to_string(date.month), 2);
  console.WriteText(".");
  console.WriteText(std::to_string(date.year));
  WriteNumber(console, 38, 21, free_space, 9);
  console.WriteText(" Bytes frei (Disk)");
}

std::string_view WeekdayName(int weekday) {
  static constexpr std::string_view kNames[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                "Donnerstag", "Freitag", "Samstag"};
  // A number outside 0 to 6 gives an empty name and does not read beyond the table.
  return weekday >= 0 && weekday < 7 ? kNames[weekday] : std::string_view{};
}

}  // namespace brevanto
