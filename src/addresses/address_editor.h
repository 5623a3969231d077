#pragma once
#include "shell/platform.h"
#include "shell/program_state.h"

// The address editor and browser on the address file of the state (bound to its
// full path, not yet open), the working record and the record position.
void EditAddressFile(Platform& platform, ProgramState& state);
