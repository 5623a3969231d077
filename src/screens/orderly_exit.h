// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/platform.h"
#include "records/address_file.h"
#include "records/program_state.h"

namespace brevanto {

// Clears the screen to white on black, writes the exit text, closes the address
// file (one never opened is passed over) and ends the program with exit code 0
// (throws ProgramExit). A close that fails throws IoError instead: it reports
// writes that never reached the disk, and the end must not pass for orderly.
[[noreturn]] void OrderlyExit(Platform& platform, AddressFile& address_file);
// The same with the address file of the state.
[[noreturn]] void OrderlyExit(Platform& platform, ProgramState& state);

}  // namespace brevanto
