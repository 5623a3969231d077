// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string_view>

namespace brevanto {

// Decodes the UTF-8 sequence at pos (before the end of s) into cp and returns
// its length, 1 to 4; 0 when no well-formed one starts there: a byte that leads
// none (a continuation byte, 0xF8 and above), a sequence broken by a byte that
// does not continue it or cut by the end of s, an overlong form, a surrogate
// (U+D800 to U+DFFF) or a code point above U+10FFFF. cp means nothing then.
// Inline, since the converters call it character by character.
inline std::size_t DecodeUtf8(std::string_view s, std::size_t pos, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  std::size_t length = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || pos + length > s.size()) return 0;
  if (length == 1) {
    cp = b0;
    return 1;
  }
  cp = b0 & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// The C0 controls, DEL and the C1 controls: code points that act on a
// terminal instead of standing for a character.
inline constexpr bool IsControlCodePoint(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The largest place at or before `at` (at most the end of s) where s can be cut
// without splitting a UTF-8 sequence: stepped back over the continuation bytes
// (0x80 to 0xBF) that stand at the cut. A text of continuation bytes alone
// gives 0.
inline std::size_t Utf8CutAt(std::string_view s, std::size_t at) {
  if (at >= s.size()) return s.size();
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace brevanto
