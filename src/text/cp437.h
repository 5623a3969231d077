// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace brevanto {

// The program's text is CP437 bytes. Source code writes its German texts in
// UTF-8 and converts them once with cp437(); characters without a CP437 form
// become '?'.
std::string cp437(std::string_view utf8);

// The glyph of a CP437 byte as a Unicode code point: every byte has one,
// the control range included (0x01 is U+263A, 0x7F is U+2302), 0x00 a blank.
char32_t Cp437Glyph(std::uint8_t byte);

// The CP437 byte whose glyph is the code point, or -1 when there is none.
int Cp437FromCodePoint(char32_t code_point);

// The usual stand-in in CP437 for a character CP437 does not have: "-" for
// the dashes, '"' for the typographic double quotes, "'" for the single ones,
// "..." for the ellipsis; empty when there is none (the euro sign).
std::string_view Cp437StandIn(char32_t code_point);

// CP437 bytes as UTF-8 text, each byte by its glyph.
std::string Utf8FromCp437(std::string_view bytes);
// Appends the UTF-8 form of CP437 bytes, as Utf8FromCp437 gives it.
void AppendUtf8FromCp437(std::string& out, std::string_view bytes);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

// The eight bytes' high bits, set where a byte (in memory order) is no
// printable ASCII, 0x20 to 0x7E; bytes after the first such one may be marked
// too, none before it. 0 when all eight are printable.
inline std::uint64_t OutsidePrintableAscii(std::uint64_t eight) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  // A byte below 0x20 borrows into its high bit, one above 0x7E carries into it
  // or has it already.
  return (((eight - kOnes * 0x20) & ~eight) | ((eight + kOnes) | eight)) & kHighBits;
}

// Whether all eight bytes (in memory order) are printable ASCII, 0x20 to 0x7E:
// the bytes that are the same in CP437 and UTF-8.
inline bool AllPrintableAscii(std::uint64_t eight) { return OutsidePrintableAscii(eight) == 0; }

// The length of the run of printable ASCII that text begins with, found eight
// bytes at a time.
inline std::size_t PrintableAsciiLength(std::string_view text) {
  std::size_t length = 0;
  for (std::uint64_t eight = 0; text.size() - length >= 8; length += 8) {
    std::memcpy(&eight, text.data() + length, 8);
    if (!AllPrintableAscii(eight)) break;
  }
  while (length < text.size() && text[length] >= 0x20 && text[length] < 0x7F) ++length;
  return length;
}

// Copies the run of printable ASCII that begins at in to out; in is left on the
// first byte after the run. Returns where out continues. Out must have room for
// the run and, while eight bytes or more are left before end, for eight bytes
// more (it copies eight at a time).
inline char* CopyPrintableAsciiRun(const char*& in, const char* end, char* out) {
  while (end - in >= 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, in, 8);
    std::memcpy(out, &eight, 8);
    // The lowest byte marked is the first outside.
    const std::uint64_t outside = OutsidePrintableAscii(eight);
    if (outside != 0) {
      static_assert(std::endian::native == std::endian::little, "the lowest bits are the first byte");
      const auto run = static_cast<std::size_t>(std::countr_zero(outside) / 8);
      in += run;
      return out + run;
    }
    in += 8;
    out += 8;
  }
  while (in < end && *in >= 0x20 && *in < 0x7F) *out++ = *in++;
  return out;
}

}  // namespace brevanto
