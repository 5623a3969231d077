// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>

namespace brevanto {

// Windows-1252's characters for the bytes 0x80 to 0x9F, where it has printable
// characters in place of Latin-1's C1 controls; 0 for the five bytes it leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D). Read through Windows1252CodePoint.
extern const char16_t kWindows1252From80[32];

// The code point a byte stands for in Windows-1252: its own value outside
// 0x80-0x9F, as in Latin-1; none for the five undefined bytes. Inline, since
// converters ask it byte by byte.
inline std::optional<char32_t> Windows1252CodePoint(std::uint8_t byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char16_t character = kWindows1252From80[byte - 0x80];
  if (character == 0) return std::nullopt;
  return character;
}

}  // namespace brevanto
