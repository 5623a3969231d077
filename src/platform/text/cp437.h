#pragma once
#include <cstdint>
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

// CP437 bytes as UTF-8 text, each byte by its glyph.
std::string Utf8FromCp437(std::string_view bytes);
// Appends the UTF-8 form of CP437 bytes, as Utf8FromCp437 gives it.
void AppendUtf8FromCp437(std::string& out, std::string_view bytes);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace brevanto
