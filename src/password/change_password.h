// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/platform.h"
#include "records/program_state.h"

namespace brevanto {

// Menu "Passwort", item 1: sets a new password, typed twice, without asking for
// the old one. Esc at either prompt changes nothing. Two entries that differ
// (character for character, case counts) are refused and asked for again. The
// password file at state.password_file_path is then written anew in the digest
// form at the cost state.password_cost (password_file.h); a write that fails
// leaves the old file as it was and is reported. A password file that cannot be
// opened ends the program through the missing-file screen.
void ChangePassword(Platform& platform, const ProgramState& state);

}  // namespace brevanto
