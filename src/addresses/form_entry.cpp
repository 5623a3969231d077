// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/form_entry.h"

#include "console/field_edit.h"
#include "screens/main_screen.h"
#include "text/cp437.h"

namespace brevanto {

KeyName EditFormField(Console& console, AddressRecord& record, FormCursor& cursor) {
  const FieldLayout& layout = FieldInfo(cursor.field);
  // Last cell of the field, counted inclusively: a capacity of 30 would give 18 - 1 + 30 = 47.
  const int last_column = kFormFirstColumn - 1 + layout.capacity;
  // Declared outside the try block because the handler also stores it when an end signal breaks
  // off the edit.
  std::string text = FullField(record, cursor.field);
  console.SetColours(kWhite, kBlack);
  console.WriteAt(kFormFirstColumn, layout.form_row, text);
  KeyName key{};
  try {
    key = FieldEdit(console, text, kFormFirstColumn, last_column, cursor.column, layout.form_row, cursor.insert);
  } catch (const EndRequested&) {
    // What was typed into the field so far counts, as when Esc had ended it.
    SetField(record, cursor.field, text);
    throw;
  }
  // The column belongs to the cursor, not to the field. A caller that changes only cursor.field
  // therefore goes on in the same column of the next field.
  cursor.column = console.CursorColumn() + (key == KeyName::kDel ? 1 : 0);
  SetField(record, cursor.field, text);
  return key;
}

int FieldAbove(int field) { return field == 1 ? kFieldCount : field - 1; }

int FieldBelow(int field) { return field == kFieldCount ? 1 : field + 1; }

// Both states write five cells at the same place, so each one fully covers the other.
void DrawInsertIndicator(Console& console, bool insert, int text_colour) {
  if (insert) {
    console.SetColours(text_colour, kLightRed);
    console.WriteAt(43, 22, " INS ");
  } else {
    console.SetColours(kYellow, kBlue);
    console.WriteAt(43, 22, cp437("─────"));
  }
}

// Callers compare the result with letters, so the 0 of an extended key matches no answer and their
// loop simply reads again.
std::uint8_t ReadAnswerKey(Console& console) {
  std::uint8_t byte = console.NextKeyByte();
  if (byte != kExtendedKey) return byte;
  console.NextKeyByte();
  return 0;
}

void RedrawMainScreen(Console& console, const AddressRecord& record, std::string_view file_name) {
  // The snapshot goes first, since restoring it after the refresh would put the old header back
  // over the new one.
  console.RestoreScreen(SnapshotSlot::kMainScreen);
  RefreshHeader(console, record, file_name);
}

}  // namespace brevanto
