// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/dispatch.h"

#include "help/help_window.h"
#include "notepad/notepad.h"
#include "records/record_scan.h"
#include "shell/menu_table.h"
#include "shell/open_check.h"

namespace brevanto {

void DispatchCommand(Platform& platform, ProgramState& state, int menu, int item) {
  const MenuItem* chosen = MenuItemAt(menu, item);
  if (chosen == nullptr) return;
  if (chosen->file == AddressFileUse::kOpened && !OpenCheck(platform, state)) return;
  chosen->command(platform, state);
  // The file a command was handed open, or opened itself and left open (the
  // editor after an abandoned first append), is closed here: between commands
  // the file is free for other programs, and the next command opens it again
  // anyway.
  if (state.address_file.IsOpen()) CloseOrThrow(state.address_file);
}

HelpCode HelpCodeFor(int menu, int item) {
  const MenuItem* highlighted = MenuItemAt(menu, item);
  return highlighted != nullptr ? highlighted->help : HelpCode::kNone;
}

void ShowHelpPage(Platform& platform, ProgramState&, HelpCode code) { ShowHelp(platform, code); }

void OpenNotepad(Platform& platform, ProgramState& state) { Notepad(platform, state.start_directory); }

}  // namespace brevanto
