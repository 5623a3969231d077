// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/field_text.h"

namespace brevanto {

// Edits field texts by 1-based position, with replacing and length-keeping insertion built from
// the plain insert and delete. Positions below 1 insert at the front but delete nothing.
void InsertCharAt(std::string& text, int position, char character) {
  std::size_t index = position < 1 ? 0 : static_cast<std::size_t>(position - 1);
  if (index > text.size()) index = text.size();
  text.insert(text.begin() + static_cast<std::ptrdiff_t>(index), character);
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
}

void InsertKeepingLength(std::string& text, int position, char character) {
  const std::size_t length = text.size();
  InsertCharAt(text, position, character);
  // Behind the end the new character is itself the last one, so it is dropped again: "abc" stays
  // "abc".
  text.resize(length);
}

void DeleteCharAt(std::string& text, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) return;
  text.erase(static_cast<std::size_t>(position - 1), 1);
}

void ReplaceCharAt(std::string& text, int position, char character) {
  // Replacing position 2 of "abc" by x gives "axbc", then deleting position 3 leaves "axc".
  InsertCharAt(text, position, character);
  DeleteCharAt(text, position + 1);
}

void DeleteAndPad(std::string& text, int position) {
  DeleteCharAt(text, position);
  // The blank is added even when nothing was deleted.
  if (text.size() < kMaxTextLength) text += ' ';
}

void KeepCursorInField(Console& console, int x0, int x1, int y) {
  if (console.CursorColumn() < x0) console.GotoCell(x0, console.CursorRow());
  if (console.CursorColumn() > x1) console.GotoCell(x1, console.CursorRow());
  if (console.CursorRow() != y) console.GotoCell(console.CursorColumn(), y);
}

}  // namespace brevanto
