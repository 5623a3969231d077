// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>

namespace brevanto {

// The PC text screen: 80 x 25 cells, each a CP437 character byte followed by an
// attribute byte (bits 0-3 foreground, 4-6 background, 7 blink), row by row from
// the top left. A snapshot of the screen is the same 4000 bytes.
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenBytes = kScreenColumns * kScreenRows * 2;
using ScreenCells = std::array<std::uint8_t, kScreenBytes>;

// Byte offset of the character of the cell at 1-based column and row.
constexpr int CellOffset(int column, int row) { return ((row - 1) * kScreenColumns + (column - 1)) * 2; }

}  // namespace brevanto
