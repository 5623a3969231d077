// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string_view>

#include "platform/dos_file_system.h"
#include "platform/platform.h"
#include "records/program_state.h"

namespace brevanto {

// Opens the address file of the state (bound to its full path) for one
// command, which then works on it open; the main loop closes it after the
// command. When it cannot be opened the user is told, a file another program
// has open with the DOS error box (code 32), any other failure with the alert
// `refusal` after the high beep and a wait for Esc, and false is returned.
// `refusal` is UTF-8. While `hold` is open, no other program opens the file
// between the command's own closes and opens of it.
bool OpenAddressFileFor(Platform& platform, ProgramState& state, std::string_view refusal,
                        std::unique_ptr<DosFile>& hold);

// The open check of the commands on the loaded file: " Keine Datei geladen "
// when no file is loaded, otherwise OpenAddressFileFor with "   Dateifehler !!    ".
bool OpenCheck(Platform& platform, ProgramState& state, std::unique_ptr<DosFile>& hold);

}  // namespace brevanto
