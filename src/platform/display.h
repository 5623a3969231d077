// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/screen_cells.h"

namespace brevanto {

// Where the console's cells become visible. The console hands over its whole
// screen whenever the program is about to wait (key read, key check, pause), so
// a display only ever sees finished screens.
class Display {
 public:
  virtual ~Display() = default;
  // Shows the cells; the cursor stands at the 1-based column and row.
  virtual void Show(const ScreenCells& cells, int cursor_column, int cursor_row) = 0;
  // Settled once at start: true for a monochrome display.
  virtual bool IsMonochrome() const = 0;
};

}  // namespace brevanto
