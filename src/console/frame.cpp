// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/frame.h"

#include "text/cp437.h"

namespace brevanto {

// Builds double-line frames out of CP437 strings: Repeat supplies the run between the corners,
// empty when times is zero or negative, and DrawMarginedFrame blanks the outer columns, then
// leaves the frame itself to DrawDoubleFrame.
std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

void DrawDoubleFrame(Console& console, int left, int top, int right, int bottom) {
  static const std::string vertical = cp437("║");
  // The corners take the two end cells: columns 5 to 23 need 23 - 5 - 1 = 17 pieces.
  const std::string horizontal = Repeat(cp437("═"), right - left - 1);
  console.WriteAt(left, top, cp437("╔") + horizontal + cp437("╗"));
  for (int row = top + 1; row < bottom; ++row) {
    console.WriteAt(left, row, vertical);
    console.WriteAt(right, row, vertical);
  }
  console.WriteAt(left, bottom, cp437("╚") + horizontal + cp437("╝"));
}

void DrawMarginedFrame(Console& console, int left, int top, int right, int bottom) {
  for (int row = top; row <= bottom; ++row) {
    console.WriteAt(left - 1, row, " ");
    console.WriteAt(right + 1, row, " ");
  }
  DrawDoubleFrame(console, left, top, right, bottom);
}

}  // namespace brevanto
