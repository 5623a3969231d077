// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "console/console.h"
#include "console/key_names.h"

namespace brevanto {

// Reads a fixed-width overwrite-only input on columns x0..x1 of row y, in the
// current attribute (set the foreground to the background to hide what is
// typed). The caller draws the field before; the input starts empty whatever
// the field shows.
//
// Return ends the input with the result KeyName::kReturn; Esc, cursor up, F1,
// PgUp, PgDn and cursor down end it too, with their key name as the result.
// Either way `text` holds the x1 - x0 + 1 characters of the field as typed
// (positions never typed are blanks).
// Home, End, left and right move within the field; Backspace blanks the column
// left of the cursor. Everything else is ignored.
//
// With `echo` kHidden every typed character is written to the screen as a blank
// (for passwords: then no screen copy, monochrome display or selection can show
// what was typed); `text` gets the characters all the same.
// REQUIRES: 1 <= x0 <= x1 <= 80, 1 <= y <= 25.
enum class Echo { kShown, kHidden };
KeyName LineInput(Console& console, std::string& text, int x0, int x1, int y, Echo echo = Echo::kShown);

// What an input stands for as text: after Return the text stays as typed;
// after any other key that ended it the text becomes that key's name
// (KeyNameText), which the search then looks for and the password prompts
// compare like a typed password.
void TakeEndingKeyName(std::string& text, KeyName ended_by);

}  // namespace brevanto
