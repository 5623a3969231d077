// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "console/console.h"
#include "filemanager/entry_list.h"

namespace brevanto {

// The list on the file manager's screen: fifteen rows a page on screen rows 5
// to 19, the directory path on row 4, columns 11 to 69 inside the frame. Pages
// are numbered from 1; page p shows list rows (p - 1) * 15 + 1 to p * 15.
inline constexpr int kRowsPerPage = 15;

// The list row that row (1..15) of the page shows.
constexpr int ListRowOf(int page, int row) { return (page - 1) * kRowsPerPage + row; }

// The directory path on row 4 and the fifteen rows of the page, black on light
// grey. The end row shows with a blank name; rows behind it are blank. A path
// too long for the frame shows its last part behind "...".
void DrawPage(Console& console, const EntryList& list, int page, std::string_view directory);

// The green bar on row `row` of the page, and old_row (when not 0; above 15
// counts as 15) drawn again without it. An empty list draws no bar. Leaves the
// colours black on light grey.
void DrawBar(Console& console, const EntryList& list, int page, int row, int old_row);

// Blanks the fifteen list rows in the current colours.
void ClearRows(Console& console);

// Hides the cursor on a light grey blank at column 68 of row 21; the colours
// stay light grey on light grey.
void ParkCursor(Console& console);

}  // namespace brevanto
