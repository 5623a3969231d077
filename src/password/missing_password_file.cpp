// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/missing_password_file.h"

#include "console/dos_error_text.h"
#include "console/key_wait.h"
#include "console/message_boxes.h"
#include "password/password_file.h"
#include "platform/dos_error.h"
#include "platform/program_exit.h"
#include "text/cp437.h"

namespace brevanto {

// Opens the password file and sorts failures into two kinds. A sharing violation is reported and
// handed back as false, so the caller may try again or give up; other failures show a notice and
// leave by exception, which unwinds through the caller.
void EndForMissingPasswordFile(Console& console) {
  console.ClearScreen();
  HighBeep(console);
  console.Pause(140);
  HighBeep(console);
  console.Pause(140);
  HighBeep(console);
  console.SetColours(kBlack, kMagenta);
  console.WriteAt(20, 7, cp437(" ╔══════════════════════════════════════╗ "));
  console.WriteAt(20, 8, cp437(" ║   Passwortdatei nicht vorhanden !    ║ "));
  console.WriteAt(20, 9, cp437(" ║  Bitte neu von Diskette installieren ║ "));
  console.WriteAt(20, 10, cp437(" ╚══════════════════════════════════════╝ "));
  console.HideCursorAt(20, 8, kMagenta);
  WaitForKeyPress(console);
  console.SetBackground(kBlack);
  console.SetForeground(kWhite);
  console.ClearScreen();
  ProgramExit end{0, false};
  end.password_file_missing = true;
  throw end;
}

bool OpenPasswordFileOrEnd(Console& console, RecordFile& file, std::string_view path) {
  file.Bind(path);
  // A file that opens but holds no whole record comes back closed with kReadFault, so it ends the
  // program just as an absent one does.
  const int code = OpenPasswordFile(file);
  if (code == dos::kOk) return true;
  // This call never returns, so the report below is reached only for a sharing violation.
  if (code != dos::kSharingViolation) EndForMissingPasswordFile(console);
  ReportDosError(console, code);
  return false;
}

}  // namespace brevanto
