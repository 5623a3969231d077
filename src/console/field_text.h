// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "console/console.h"

namespace brevanto {

// The text of a one-row input field and the editing steps both key readers
// share. Position k (from 1) of the text belongs to column x0 + k - 1. Texts are
// length-prefixed strings of at most 255 characters, as everywhere in the program.
inline constexpr std::size_t kMaxTextLength = 255;

// The text position (from 1) that belongs to a column of a field starting at x0.
constexpr int PositionOfColumn(int column, int x0) { return column - x0 + 1; }

// Inserts the character at the position; a position behind the end appends it.
// A text that would grow beyond 255 characters loses its last one.
void InsertCharAt(std::string& text, int position, char character);
// Insert mode: inserts the character at the position (appends behind the end)
// and drops the text's last character, so the length stays.
void InsertKeepingLength(std::string& text, int position, char character);
// Deletes the character at the position; a position behind the end deletes nothing.
void DeleteCharAt(std::string& text, int position);
// Puts the character at the position: inside the text it replaces the character
// there; behind the end (however far) it is appended, so the text grows by one.
void ReplaceCharAt(std::string& text, int position, char character);
// Deletes the character at the position and appends a blank at the end, so the
// characters behind it move one position left (nothing is deleted behind the end).
void DeleteAndPad(std::string& text, int position);

// Before every key: a cursor left of x0 goes to x0, one right of x1 to x1, and a
// cursor off row y goes to row y in its column.
void KeepCursorInField(Console& console, int x0, int x1, int y);

}  // namespace brevanto
