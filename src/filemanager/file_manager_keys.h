// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "console/console.h"

namespace brevanto {

// One key as the file manager reads it: a character, or an extended key with
// its PC scan code (the 0 and the code read together).
struct RawKey {
  bool extended = false;
  std::uint8_t code = 0;

  bool IsChar(std::uint8_t c) const { return !extended && code == c; }
  bool IsScan(std::uint8_t scan) const { return extended && code == scan; }
};

// Reads one whole key.
RawKey ReadRawKey(Console& console);

// Scan codes of the file manager's own keys (the shared ones are in key_names.h).
inline constexpr std::uint8_t kScanAltU = 22;
inline constexpr std::uint8_t kScanAltA = 30;
inline constexpr std::uint8_t kScanAltC = 46;
inline constexpr std::uint8_t kScanShiftF1 = 84;

}  // namespace brevanto
