// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/shown_safely.h"

#include <cstddef>
#include <optional>

namespace brevanto {

namespace {

// The length of the UTF-8 sequence a byte begins: 1 to 4, or 0 for a byte
// that begins none (a continuation byte, or one of 0xF8 and above).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

// The code point of the `length` bytes (1 to 4) at the start of `text`, or
// nothing when the text is shorter or a byte after the first is no
// continuation byte.
std::optional<char32_t> DecodedSequence(std::string_view text, std::size_t length) {
  if (length > text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

// Whether a code point decoded from `length` bytes is a proper character:
// over-long forms, surrogates and what lies beyond Unicode are broken.
bool IsProperCodePoint(char32_t code, std::size_t length) {
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kShortest[length] && !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
}

// Control characters, C1 ones included.
bool IsControlCharacter(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// The bytes of the character at the start of a non-empty `text` when it may
// be shown as it is; 0 when its first byte is to be shown as '?'.
std::size_t ShowableLength(std::string_view text) {
  const std::size_t length = SequenceLength(static_cast<unsigned char>(text[0]));
  if (length == 0) return 0;
  const std::optional<char32_t> code = DecodedSequence(text, length);
  if (!code || !IsProperCodePoint(*code, length) || IsControlCharacter(*code)) return 0;
  return length;
}

}  // namespace

std::string ShownSafely(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const std::size_t length = ShowableLength(text);
    if (length == 0) {
      shown += '?';
      text.remove_prefix(1);
    } else {
      shown.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return shown;
}

}  // namespace brevanto
