// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/key_names.h"
#include "records/address_file.h"
#include "records/address_record.h"

namespace brevanto {

// The pieces the address editor and appending share: editing one field of the
// address form, the insert indicator, the answer keys of their questions.

inline constexpr int kFormFirstColumn = 18;

// Where the user is on the address form: the field being edited (1..14), the
// cursor column and the insert flag of the field editor.
struct FormCursor {
  int field = 1;
  int column = kFormFirstColumn;
  bool insert = false;
};

// One step of the entry on the form: writes the current field's text in white
// on black at column 18 of its row, lets FieldEdit work on it, stores the edited
// text back into the field (blank-padded or cut to its capacity) and sets the
// cursor column where the next step starts (one column right of the console's
// cursor after kDel, on it otherwise). Returns FieldEdit's key name. An end
// signal during the edit (EndRequested) stores the text as typed so far, as
// Esc would, and passes on.
KeyName EditFormField(Console& console, AddressRecord& record, FormCursor& cursor);

// The field above and below on the form, wrapping between 1 and 14.
int FieldAbove(int field);
int FieldBelow(int field);

// The insert indicator at column 43 of row 22: " INS " in text_colour on red
// while inserting, otherwise five "─" in yellow on blue.
void DrawInsertIndicator(Console& console, bool insert, int text_colour);

// Reads one whole key for a question: its byte, or 0 for an extended key (its
// scan code is read with it, so it is never taken for a typed character).
std::uint8_t ReadAnswerKey(Console& console);

// The main screen from slot 0, its header refreshed with the record and name.
void RedrawMainScreen(Console& console, const AddressRecord& record, std::string_view file_name);

}  // namespace brevanto
