#pragma once
#include <cstdint>

#include "platform/screen_cells.h"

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
