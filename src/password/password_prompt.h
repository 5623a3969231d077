// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_names.h"
#include "records/program_state.h"

namespace brevanto {

// The password prompts on row 21 of the main screen: the prompt text from
// column 3, the hidden input on columns 28 to 35.
inline constexpr int kPromptRow = 21;
inline constexpr int kPromptColumn = 3;
inline constexpr int kInputFirstColumn = 28;
inline constexpr int kInputLastColumn = 35;

// Writes the prompt in light red on blue (with a high beep first when `beep`).
void ShowPrompt(Console& console, std::string_view prompt, bool beep);

// Reads the input with LineInput in blue on blue, each typed character echoed
// as a blank, so that nothing typed can be seen or read off the screen.
// `entry` gets the text without any blank, or the name of the key that ended
// the input instead of Return (TakeEndingKeyName); the result is LineInput's.
KeyName ReadHiddenEntry(Console& console, std::string& entry);

// Writes `prompt` again in blue on blue (erasing it), then `blanks` blanks in
// yellow from column 28.
void ErasePrompt(Console& console, std::string_view prompt, int blanks);

// `blanks` blanks in yellow on blue from column 28.
void BlankInput(Console& console, int blanks);

// Refuses an entry: low beep, the alert, the wait for Esc, then the main screen
// restored with the state's record and file name (RefreshHeader).
void RefuseEntry(Console& console, const ProgramState& state, std::string_view alert);

}  // namespace brevanto
