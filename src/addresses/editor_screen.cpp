// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/editor_screen.h"

#include <string>

#include "text/cp437.h"

namespace brevanto {

namespace {

struct Command {
  int column;
  const char* hot_letter;
  const char* rest;
};

// Each entry begins with a blank at its column, so the hot letter stands one cell further right:
// column 3 puts "S" on 4. The padding of the rest clears the gap to the next entry. "Drucken"
// fills 15 to 29, and the blank of "Löschen" then takes 29 again.
constexpr Command kCommands[] = {
    {3, "S", "uchen "},         {15, "D", "rucken       "}, {29, "L", "öschen     "},
    {42, "N", "otizblock    "}, {57, "E", "infügen  "},     {70, "Q", "uit  "},
};

}  // namespace

void DrawEditorCommandLine(Console& console) {
  console.SetBackground(kBlue);
  for (const Command& command : kCommands) {
    console.GotoCell(command.column, 2);
    console.WriteText(" ");
    console.SetForeground(kLightRed);
    console.WriteText(command.hot_letter);
    console.SetForeground(kYellow);
    console.WriteText(cp437(command.rest));
  }
}

void DrawEditorStatusLine(Console& console, std::int64_t current, std::int64_t count) {
  console.SetColours(kLightRed, kBlue);
  console.WriteAt(4, 23, "ALT + Buchstabe");
  console.SetForeground(kYellow);
  console.WriteText(" = Menuepunkt          ");
  // The 16 blanks cover columns 39 to 54, and the counter starts at 54, so this clearing has to
  // come before the counter is written.
  console.WriteAt(39, 23, std::string(16, ' '));
  console.SetColours(kYellow, kGreen);
  console.WriteAt(54, 23, " Datensatz :");
  console.WriteField(std::to_string(current), 4);
  console.WriteText(" von");
  console.WriteField(std::to_string(count), 4);
}

}  // namespace brevanto
