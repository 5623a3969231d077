// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

#include "console/console.h"
#include "console/key_names.h"
#include "platform/platform.h"

namespace brevanto {

// Asks for the name of a new address file and creates it empty in the current
// directory (or where a typed path says). Returns no name when nothing was
// created (Esc, a name that exists, a failed creation; the refusals are shown
// and waited for), otherwise the text as typed, with the blanks that fill the rest
// of the input, followed by ".QMD": by the DOS name rules that names the file
// just created.
std::optional<std::string> AskNewAddressFile(Platform& platform);

// The green box with " Bitte neuen Namen/Pfad eingeben: " and an empty input
// line on row 8 (columns 34 to 67), with its shadow; hides the cursor. The
// file manager's name inputs use it too.
void NameDialog(Console& console);

// The input line of the name box: the text written white on green at column 35
// of row 8 and edited with FieldEdit on columns 35 to 65 until a key ends it
// (Del, Ins and Backspace go on editing). Returns that key's name: kEsc
// abandons, every other one confirms. insert_mode is the field editor's insert
// flag, read and switched by Ins.
KeyName ReadNameInput(Console& console, std::string& text, bool& insert_mode);

}  // namespace brevanto
