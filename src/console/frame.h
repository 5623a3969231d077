// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"

namespace brevanto {

// A text repeated: Repeat(cp437("═"), 23).
std::string Repeat(std::string_view piece, int times);

// Draws a double-line frame in the current attribute: the four corners, "═"
// between them on the top and bottom rows and "║" on the rows between. The
// interior is left as it is.
void DrawDoubleFrame(Console& console, int left, int top, int right, int bottom);

// The same frame with a blank margin column beside it on each side (columns
// left - 1 and right + 1), as the program's windows have.
void DrawMarginedFrame(Console& console, int left, int top, int right, int bottom);

}  // namespace brevanto
