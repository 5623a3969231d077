// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "console/console.h"
#include "console/key_names.h"

namespace brevanto {

// Edits one text field on columns x0..x1 of row y and returns after every key
// the caller must act on, with its key name. The caller draws the field before
// the call; FieldEdit itself writes only the cells it types or blanks.
//
// text: the field's characters, read and written. Callers keep it as long as
//   the field (blank-padded); a shorter text grows when a character is typed
//   behind its end (the character is appended, whatever column it shows on).
// x: the cursor column to start at; set to x0 or x1 when it lies outside them.
// insert_mode: read, and switched by Ins.
//
// Results, and where the cursor is left:
//   kReturn   Return; cursor on x0.
//   kEsc, kUp, kDown, kPgUp, kPgDown, kCtrlUp, kCtrlDown, kF1, kF10, kAltN,
//   kAltM, kAltQ, kAltP, kAltD, kAltX, kAltE, kAltS, kAltW, kAltL
//             that key; cursor where it was.
//   kBack     Backspace off x0: the character left of the cursor was deleted,
//             the rest moved left and padded; cursor on the blanked column.
//   kDel      Del: the character under the cursor deleted and padded, cursor one
//             column left (on x0 - 1 from the first column); or a character typed
//             in insert mode: inserted at the cursor's column, the text's last
//             character dropped, screen and cursor unchanged.
//   kInsertOn, kInsertOff  Ins: the new insert state.
// Contract for the caller's loop: after each return write the whole text back
// into the field, act on the result and call again; after kDel start the next
// call one column right of where the cursor was left, after anything else
// where it is.
// REQUIRES: 1 <= x0 <= x1 <= 80, 1 <= y <= 25.
KeyName FieldEdit(Console& console, std::string& text, int x0, int x1, int& x, int y, bool& insert_mode);

// Removes every blank (code 32) from the text, wherever it stands.
std::string& StripBlanks(std::string& text);

}  // namespace brevanto
