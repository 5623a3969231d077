// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/platform.h"
#include "records/program_state.h"

namespace brevanto {

// The login at start-up, on the main screen: the user has three attempts to type
// the password of the password file at state.password_file_path. Returns after a
// matching one, with the prompt erased. After the third wrong one the screen is
// cleared to blue and the program ends with exit code 0 (ProgramExit), without a
// message; a password file that cannot be opened ends it through the
// missing-file screen. What is typed is never shown.
void Login(Platform& platform, const ProgramState& state);

}  // namespace brevanto
