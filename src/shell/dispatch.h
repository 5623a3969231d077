// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "help/help_window.h"
#include "platform/platform.h"
#include "records/program_state.h"

namespace brevanto {

// Runs the command of menu `menu` (1..5), item `item` (1..5). Items a menu does
// not have run nothing.
void DispatchCommand(Platform& platform, ProgramState& state, int menu, int item);

// The help code of F1 on item `item` of menu `menu`, or 0 where there is none.
HelpCode HelpCodeFor(int menu, int item);

// Shows the help page of a code ('0'..'9', 'A'..'F', 'm', ...).
void ShowHelpPage(Platform& platform, ProgramState& state, HelpCode code);

// The notepad in the start directory (Alt+N).
void OpenNotepad(Platform& platform, ProgramState& state);

}  // namespace brevanto
