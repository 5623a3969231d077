// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/platform.h"
#include "records/program_state.h"
#include "shell/menu_bar.h"

namespace brevanto {

// One pass of the main loop: restore the main screen, show the menu bar of the
// current menu and act on its result. Returns the menu bar's result.
MenuChoice MainLoopPass(Platform& platform, ProgramState& state);

// Runs passes until one of the program's ends throws ProgramExit.
[[noreturn]] void RunMainLoop(Platform& platform, ProgramState& state);

// Start-up after the console and the printer channel exist: settles the printer
// kind from the first argument (may be null), clears the screen to blue, draws the
// main screen, shows the version box, fixes the start directory and the password
// file path, logs in. `current_directory` is the current directory of the current
// drive (a DOS path such as "C:\DATEN" or "C:\").
void StartUp(Platform& platform, ProgramState& state, const char* first_argument, const std::string& current_directory);

}  // namespace brevanto
