// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "console/console.h"
#include "platform/record_file.h"

namespace brevanto {

// The screen for a password file that cannot be opened: three high beeps, the
// magenta notice, a wait until a key is waiting (the key is not read), then a
// black screen and the end of the program with exit code 0 (ProgramExit).
[[noreturn]] void EndForMissingPasswordFile(Console& console);

// Binds `file` to the path and opens it (OpenPasswordFile); when it cannot be
// opened, ends the program through the screen above. While another program
// writes the file it is not missing: then the DOS error box with code 32 is
// shown, and the result is false (the file stays closed); true when open.
bool OpenPasswordFileOrEnd(Console& console, RecordFile& file, std::string_view path);

}  // namespace brevanto
