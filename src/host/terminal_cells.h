// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "host/terminal_colours.h"
#include "platform/screen_cells.h"

namespace brevanto {

// The pure rules by which the terminal layer draws a PC screen.

// The code point the terminal draws for a CP437 byte: its glyph, never a
// control character (0x00 and anything a glyph table might get wrong become a
// blank), so no byte of a file or a record can reach the terminal as a command.
char32_t TerminalGlyph(std::uint8_t byte);

// True for code points a terminal would act on instead of drawing: C0, DEL, C1.
bool IsControlCodePoint(char32_t code_point);

// Whether the terminal cursor is shown for a console cursor at the 1-based
// column and row. The program parks the cursor out of sight on a blank whose
// foreground equals its background; there (and off the screen) it is switched off.
bool CursorShown(const ScreenCells& cells, int column, int row);

// Whether two cells (character and attribute bytes) look alike on a terminal of
// the depth: the same glyph in the same look, or, in colour, two blanks on the
// same background with the same blink; a blank's foreground and brightness do
// not show. The terminal layer leaves a cell as it is drawn when the program's
// new cell looks alike, so that no invisible change costs terminal traffic.
bool LookAlike(std::uint8_t character_a, std::uint8_t attribute_a, std::uint8_t character_b, std::uint8_t attribute_b,
               ColourDepth depth);

}  // namespace brevanto
