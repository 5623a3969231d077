// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "console/console.h"
#include "records/address_record.h"

namespace brevanto {

// Draws the whole main screen (frame, menu titles, title line, file name,
// address form with the record, maker box, key hints) and saves it in slot 0.
// The screen has been cleared to blue before.
void DrawMainScreen(Console& console, const AddressRecord& record, std::string_view file_name);

// Rewrites the file name and the first four form fields on the restored main
// screen; leaves the cursor hidden in the menu bar and the attribute yellow on blue.
void RefreshHeader(Console& console, const AddressRecord& record, std::string_view file_name);

// The box with the version, shown once at start-up.
void ShowVersionBox(Console& console);

}  // namespace brevanto
