// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "console/console.h"

namespace brevanto {

// The small green boxes of the file manager's commands, at columns 42 to 69 of
// rows 6 to 9 with their shadow; they draw the box with its two text rows and
// hide the cursor (the command then writes and reads in them).
// " Laufwerksbuchstabe:    " / " A / B / ...            "
void DriveLetterDialog(Console& console);
// " Verzeichnis wirklich   " / " löschen (N/ESC/J/<┘) ? "
void DeleteDirDialog(Console& console);

// The command menu "Hilfs-Auswahl" at columns 25 to 50 of rows 2 to 8: a marker
// moved with Up and Down (wrapping around) over the five commands. Returns 0
// for Esc, 1 to 5 for the item chosen with Return: 1 delete, 2 rename, 3 copy,
// 4 drive change, 5 new directory. Other keys are ignored. Does not restore
// the screen.
int CommandMenu(Console& console);

}  // namespace brevanto
