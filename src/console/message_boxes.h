// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "console/console.h"

namespace brevanto {

// The six message boxes: framed, shadowed, drawn over whatever is on the screen,
// each at its fixed place. None waits and none restores the screen: the caller
// does both. Afterwards the cursor is parked and the current attribute is the
// park colour on itself; callers set their colours before writing again.
void AlertBox(Console& console, std::string_view text);                               // red, rows 3-5
void NoteBox(Console& console, std::string_view first, std::string_view second);      // green, rows 4-7
void WideNoteBox(Console& console, std::string_view first, std::string_view second);  // magenta, rows 4-7
void InfoBox(Console& console, std::string_view text);     // grey, titled, middle of the screen
void InfoBoxLow(Console& console, std::string_view text);  // grey, titled, lower right
void PlainBox(Console& console, std::string_view text);    // grey, untitled, lower right

// Tones: 2000 Hz and 1000 Hz for 50 ms.
void HighBeep(Console& console);
void LowBeep(Console& console);

// Reads key bytes until one is 27 (Esc); every other byte is dropped.
void WaitForEsc(Console& console);

// The refusal most commands make: the high beep, the alert box with text
// (CP437), then the wait for Esc, in that order. The box stays; the caller
// redraws.
void AlertAndWait(Console& console, std::string_view text);

// Draws a drop shadow in dark grey on black: "▒▒" at side_column on every row
// from first_row to last_row, and "▒" on row last_row + 1 from column
// bottom_from to bottom_to. Shared by boxes, menus and dialogs.
void DrawShadow(Console& console, int side_column, int first_row, int last_row, int bottom_from, int bottom_to);

}  // namespace brevanto
