// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_prompt.h"

#include "console/field_edit.h"
#include "console/line_input.h"
#include "console/message_boxes.h"
#include "screens/main_screen.h"

namespace brevanto {

// Draws, reads and clears the password line and turns down an entry. ShowPrompt alone sets the
// background, so ReadHiddenEntry and ErasePrompt, which set only the foreground, hide their text
// only while its blue is in force.
void ShowPrompt(Console& console, std::string_view prompt, bool beep) {
  console.SetForeground(kLightRed);
  console.SetBackground(kBlue);
  if (beep) HighBeep(console);
  console.WriteAt(kPromptColumn, kPromptRow, prompt);
}

KeyName ReadHiddenEntry(Console& console, std::string& entry) {
  console.SetForeground(kBlue);
  KeyName result = LineInput(console, entry, kInputFirstColumn, kInputLastColumn, kPromptRow, Echo::kHidden);
  TakeEndingKeyName(entry, result);
  StripBlanks(entry);
  return result;
}

void BlankInput(Console& console, int blanks) {
  console.SetForeground(kYellow);
  // blanks must not be negative: the cast would turn -1 into the largest size and the string would
  // throw.
  console.WriteAt(kInputFirstColumn, kPromptRow, std::string(static_cast<std::size_t>(blanks), ' '));
}

void ErasePrompt(Console& console, std::string_view prompt, int blanks) {
  console.SetForeground(kBlue);
  console.WriteAt(kPromptColumn, kPromptRow, prompt);
  BlankInput(console, blanks);
}

void RefuseEntry(Console& console, const ProgramState& state, std::string_view alert) {
  LowBeep(console);
  AlertBox(console, alert);
  WaitForEsc(console);
  console.RestoreScreen(SnapshotSlot::kMainScreen);
  // Drawn after the restore, which would otherwise cover it with the header of the snapshot.
  RefreshHeader(console, state.working_record, state.file_name);
}

}  // namespace brevanto
