// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/shown_safely.h"

namespace brevanto {

std::size_t PrintableCharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > text.size()) return 0;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Over-long forms, surrogates and what lies beyond Unicode are broken; C1
  // controls are controls.
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool proper = code >= kShortest[length] && !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
  const bool control = code >= 0x80 && code <= 0x9F;
  return proper && !control ? length : 0;
}

std::string ShownSafely(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const std::size_t length = PrintableCharacterLength(text);
    shown.append(length == 0 ? std::string_view("?") : text.substr(0, length));
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return shown;
}

}  // namespace brevanto
