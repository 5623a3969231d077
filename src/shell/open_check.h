// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "platform/platform.h"
#include "records/program_state.h"

namespace brevanto {

// Opens the address file of the state (bound to its full path) for one
// command, which then works on it open; the main loop closes it after the
// command. Open, it is held against other programs for the whole command: the
// command's own further opens of it share the hold, and whatever reopens it
// (a rewrite taking its place) opens it anew before closing it. When it cannot
// be opened the user is told, a file another program has open with the DOS
// error box (code 32), any other failure with the alert `refusal` (UTF-8)
// after the high beep and a wait for Esc, and false is returned.
bool OpenAddressFileFor(Platform& platform, ProgramState& state, std::string_view refusal);

// Opens `file` (bound) and tells the user as OpenAddressFileFor does when it
// cannot be opened; false then.
bool OpenOrTell(Platform& platform, AddressFile& file, std::string_view refusal);

// Whether a file is loaded; when none is, the alert " Keine Datei geladen "
// after the high beep and a wait for Esc, and false.
bool FileLoadedOrTell(Platform& platform, const ProgramState& state);

// The open check of the commands on the loaded file: FileLoadedOrTell, then
// OpenAddressFileFor with "   Dateifehler !!    ".
bool OpenCheck(Platform& platform, ProgramState& state);

}  // namespace brevanto
