// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "console/console.h"

namespace brevanto {

// The lines the address editor draws over the main screen in every pass.

// Row 2: Suchen, Drucken, Löschen, Notizblock, Einfügen, Quit, each first letter
// in light red and the rest in yellow, on blue.
void DrawEditorCommandLine(Console& console);

// Row 23: the key hint and the counter " Datensatz :   n von   m" (yellow on
// green from column 54), both numbers right-aligned in 4 columns.
void DrawEditorStatusLine(Console& console, std::int64_t current, std::int64_t count);

}  // namespace brevanto
