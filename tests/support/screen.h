// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

#include "console/console.h"

namespace brevanto {

// Screen queries for tests, in UTF-8.
// The whole row (80 glyphs), or columns from..to of it.
std::string RowText(const Console& console, int row);
std::string RowText(const Console& console, int row, int from_column, int to_column);
// The text at a cell range, for "does this stand here" checks.
inline std::string TextAt(const Console& console, int column, int row, int length) {
  return RowText(console, row, column, column + length - 1);
}
// The whole screen, 25 lines joined by '\n', for failure messages.
std::string ScreenDump(const Console& console);
int ForegroundAt(const Console& console, int column, int row);
int BackgroundAt(const Console& console, int column, int row);
bool BlinkAt(const Console& console, int column, int row);
// True when the cursor stands on a blank whose foreground equals its background.
bool CursorHidden(const Console& console);

}  // namespace brevanto
