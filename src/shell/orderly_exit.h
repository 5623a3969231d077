#pragma once
#include "shell/platform.h"
#include "shell/program_state.h"

// Clears the screen to white on black, writes the exit text, closes the address
// file and ends the program with exit code 0 (throws ProgramExit).
[[noreturn]] void OrderlyExit(Platform& platform, ProgramState& state);
