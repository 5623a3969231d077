// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "platform/platform.h"

namespace brevanto {

// Copies the contents of one file to another name or place; both are DOS names
// or paths already free of blanks. Shows its own outcome over the file
// manager's screen, with the cursor parked as the file manager parks it:
// - a target that is the source itself (by any spelling) is refused in the
//   Dos-Fehler box and nothing is touched;
// - an existing target is overwritten only after "J" or "j" at the question in
//   the Dos-Fehler box ("N" or "n" keeps it; other keys are ignored);
// - the boxes "Die Datei" / "wird kopiert !!" stay on the screen for the caller;
// - a source that cannot be opened gives the low beep and nothing else;
// - a target that cannot be created, or a read or write that fails, ends the
//   copy: the incomplete target is erased and the error reported.
// No message follows a finished copy.
void CopyFile(Platform& platform, std::string_view source, std::string_view target);

}  // namespace brevanto
