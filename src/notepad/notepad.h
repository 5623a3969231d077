// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "platform/platform.h"

namespace brevanto {

// The notepad page "notiz.blk" in the start directory (Alt+N). Returns with the
// screen as it was; its quit question may end the program (ProgramExit). A page
// that cannot be saved is reported in the DOS error box (the earlier page stays).
// An end signal (EndRequested) saves the page with the line being typed, as Esc
// does, and passes on. Throws IoError when the host fails to read the page.
void Notepad(Platform& platform, const std::string& start_directory);

}  // namespace brevanto
