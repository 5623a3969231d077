// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/shown_safely.h"

#include "text/utf8.h"

namespace brevanto {

std::size_t PrintableCharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  char32_t code = 0;
  const std::size_t length = DecodeUtf8(text, 0, code);
  if (length == 0) return 0;  // broken: cut, over-long, a surrogate, beyond Unicode
  // C0 controls, DEL and C1 controls are no printable characters.
  return IsControlCodePoint(code) ? 0 : length;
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
