// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/change_date.h"

#include "console/console.h"
#include "console/key_wait.h"
#include "console/message_boxes.h"
#include "platform/dos_error.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Two digits at least: a blank (or `pad`) before a number below 10.
std::string TwoDigits(int value, char pad) {
  std::string digits = std::to_string(value);
  return value < 10 ? pad + digits : digits;
}

}  // namespace

std::string ChangeDateLine(const DosDateTime& stamp) {
  return cp437("Änderung am ") + TwoDigits(stamp.day, ' ') + "." + TwoDigits(stamp.month, ' ') + "." +
         std::to_string(stamp.year);
}

std::string ChangeTimeLine(const DosDateTime& stamp) {
  return "         um " + TwoDigits(stamp.hour, ' ') + ":" + TwoDigits(stamp.minute, '0') + " Uhr ";
}

void ShowChangeDate(Platform& platform, std::string_view password_file_path) {
  Console& console = platform.console;
  DosDirEntry entry;
  int code = LookupEntry(platform.files, password_file_path, entry);
  if (code == dos::kPathNotFound) {
    AlertBox(console, cp437("Falscher Pfad      "));
  } else if (code != dos::kOk) {
    AlertBox(console, cp437(" Passwortdatei fehlt "));
  } else {
    NoteBox(console, ChangeDateLine(entry.modified), ChangeTimeLine(entry.modified));
  }
  // The alerts wait like the date: returning at once would let the main loop
  // wipe them before they were ever seen.
  WaitForKeyPress(console);
}

}  // namespace brevanto
