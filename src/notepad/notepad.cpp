// SPDX-License-Identifier: GPL-3.0-or-later
#include "notepad/notepad.h"

#include "console/console.h"
#include "console/dos_error_text.h"
#include "console/field_edit.h"
#include "console/frame.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "help/help_window.h"
#include "notepad/notepad_page.h"
#include "platform/dos_error.h"
#include "platform/program_exit.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr int kFirstRow = 3, kLastRow = 22;
constexpr int kFirstColumn = 15, kLastColumn = 64;

void DrawWindow(Console& console, const NotepadPage& page) {
  console.SetColours(kBlack, kLightGrey);
  DrawMarginedFrame(console, 14, 2, 65, 23);
  console.WriteAt(35, 2, " NOTIZBLOCK ");
  // Shadow: two columns right of the window down to row 24, and row 24 beneath it.
  const std::string shade = cp437("▒");
  console.SetColours(kDarkGrey, kBlack);
  for (int row = 3; row <= 24; ++row) console.WriteAt(67, row, shade + shade);
  for (int column = 16; column <= 67; ++column) console.WriteAt(column, 24, shade);
  console.SetColours(kBlack, kLightGrey);
  for (int k = 0; k < kNotepadLines; ++k) console.WriteAt(kFirstColumn, kFirstRow + k, page.lines[k]);
}

void DrawInsertIndicator(Console& console, bool insert_mode) {
  if (insert_mode) {
    console.SetColours(kWhite, kLightRed);
    console.WriteAt(43, 23, " INS ");
  } else {
    console.SetColours(kBlack, kLightGrey);
    console.WriteAt(43, 23, cp437("═════"));
  }
  console.SetColours(kBlack, kLightGrey);
}

// The quit question: "j" ends the program at once, without saving the page;
// "n" or Esc goes back to editing.
void AskQuit(Console& console) {
  console.SaveScreen(SnapshotSlot::kNotepadEndQuestion);
  HighBeep(console);
  AlertBox(console, cp437(message::kEndProgram));
  for (;;) {
    std::uint8_t key = console.NextKeyByte();
    if (key == 'j') {
      console.ToneOn(2000);
      console.Pause(100);
      console.ToneOn(800);
      console.Pause(50);
      console.ToneOff();
      console.SetBackground(kBlack);
      console.SetForeground(kYellow);
      console.ClearScreen();
      throw ProgramExit{0, false};
    }
    if (key == 'n' || key == 27) break;
  }
  console.RestoreScreen(SnapshotSlot::kNotepadEndQuestion);
  console.SetForeground(kBlue);
  console.SetBackground(kLightGrey);
}

// A line of the page as the field editor left it: padded or cut to 50 characters.
std::string KeptLine(std::string line) {
  line.resize(kNotepadLineWidth, ' ');
  return line;
}

void RunWindow(Platform& platform, NotepadPage& page) {
  Console& console = platform.console;
  console.SaveScreen(SnapshotSlot::kNotepadWindow);
  DrawWindow(console, page);
  int row = kFirstRow;
  int column = kFirstColumn;
  bool insert_mode = false;
  for (;;) {
    DrawInsertIndicator(console, insert_mode);
    std::string line = page.lines[row - kFirstRow];
    KeyName result{};
    try {
      result = FieldEdit(console, line, kFirstColumn, kLastColumn, column, row, insert_mode);
    } catch (const EndRequested&) {
      // The line as typed so far goes onto the page, as Esc would put it.
      page.lines[row - kFirstRow] = KeptLine(line);
      throw;
    }
    const int left_at = console.CursorColumn();
    console.GotoCell(kFirstColumn, row);
    console.WriteField(line, kNotepadLineWidth);
    console.GotoCell(left_at, row);
    column = result == KeyName::kDel ? left_at + 1 : left_at;
    page.lines[row - kFirstRow] = KeptLine(line);

    if (result == KeyName::kF1) {
      ShowHelp(platform, HelpCode::kNotepad);
    } else if (result == KeyName::kEsc) {
      break;
    } else if (result == KeyName::kDown || result == KeyName::kReturn) {
      row = row == kLastRow ? kFirstRow : row + 1;
    } else if (result == KeyName::kUp) {
      row = row == kFirstRow ? kLastRow : row - 1;
    } else if (result == KeyName::kAltX) {
      AskQuit(console);
    }
  }
  console.ResetAttribute();
  console.RestoreScreen(SnapshotSlot::kNotepadWindow);
}

}  // namespace

void Notepad(Platform& platform, const std::string& start_directory) {
  const std::string path = start_directory + "notiz.blk";
  Console& console = platform.console;
  NotepadPage page;
  if (int code = LoadNotepadPage(platform.files, path, page); code != dos::kOk) {
    // Another program is saving its page: this one opens nothing, so it can
    // save nothing over it.
    console.SaveScreen(SnapshotSlot::kNotepadWindow);
    ReportDosError(console, code);
    console.ResetAttribute();
    console.RestoreScreen(SnapshotSlot::kNotepadWindow);
    return;
  }
  for (;;) {
    try {
      RunWindow(platform, page);
    } catch (EndRequested& end) {
      // An end signal anywhere in the window (the quit question and the help
      // included) saves the page as Esc does; nothing is shown on the way out.
      if (SaveNotepadPage(platform.files, path, page) != dos::kOk)
        end.note = "Der Notizblock ist nicht gespeichert: die Seite war nicht zu schreiben.";
      throw;
    }
    const int code = SaveNotepadPage(platform.files, path, page);
    if (code == dos::kOk) return;
    // The earlier page still holds, and the typed one is not given up: after
    // the report the window comes back with it, to be saved by the next Esc
    // (or left by the quit question, whose "j" ends without it).
    ReportDosError(console, code);
    console.ResetAttribute();
    console.RestoreScreen(SnapshotSlot::kNotepadWindow);
  }
}

}  // namespace brevanto
