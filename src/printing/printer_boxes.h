// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "console/console.h"

namespace brevanto {

// The two boxes of the print commands, framed in yellow on rows 9 to 12,
// columns 29 to 54, with a shadow; the cursor is parked at column 35 of row 2.
// They stay until the command restores the screen.

// Red: " Drucker nicht bereit!" / "   Bitte neu anwählen ".
void ShowPrinterNotReady(Console& console);
// Magenta: "   Drucke gerade ...  " / "   Bitte warten ...   ".
void ShowPrinting(Console& console);

// What every print command does when the printer is not ready, before the job
// or after a write failed during it: ShowPrinterNotReady, the low beep, and a
// wait for Esc.
void ReportPrinterNotReady(Console& console);

}  // namespace brevanto
