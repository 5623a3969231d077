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
  std::unique_ptr<DosFile> hold;
  if (chosen->file == AddressFileUse::kOpened && !OpenCheck(platform, state, hold)) return;
  chosen->command(platform, state);
  // A command that ends with the address file still open (an abandoned
  // append, a print the printer was not ready for) closes it here: between
  // commands the file is free for other programs, and the next command opens
  // it again anyway.
  if (state.address_file.IsOpen()) CloseOrThrow(state.address_file);
}

HelpCode HelpCodeFor(int menu, int item) {
  const MenuItem* highlighted = MenuItemAt(menu, item);
  return highlighted != nullptr ? highlighted->help : HelpCode::kNone;
}

void ShowHelpPage(Platform& platform, ProgramState&, HelpCode code) { ShowHelp(platform, code); }

void OpenNotepad(Platform& platform, ProgramState& state) { Notepad(platform, state.start_directory); }

}  // namespace brevanto
