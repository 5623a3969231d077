// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brevanto {

class Console;

// The drive prompt boxes of the backup and the restore: black on green, rows 6
// to 9, columns 42 to 79, without a shadow. Afterwards the cursor is parked at
// column 78 of row 2 in blue, until the prompt moves it.
void TargetDriveDialog(Console& console);  // " Bitte das Ziellaufwerk eingeben: "
void SourceDriveDialog(Console& console);  // " Bitte das Quellaufwerk eingeben: "

}  // namespace brevanto
