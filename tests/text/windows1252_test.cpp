// SPDX-License-Identifier: GPL-3.0-or-later
// The code point of every Windows-1252 byte, against the table's own cases and
// against iconv's conversion of the same character set.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

#include "text/windows1252.h"

namespace brevanto {

namespace {

TEST(Windows1252, BytesStandForTheirCharacters) {
  struct Case {
    std::uint8_t byte;
    std::optional<char32_t> code_point;
  } cases[] = {
      {0x00, 0x00}, {0x41, U'A'}, {0x7F, 0x7F},  // ASCII as it is
      {0x80, U'€'}, {0x8A, U'Š'}, {0x93, U'“'}, {0x96, U'–'}, {0x9F, U'Ÿ'},
      {0x81, {}},   {0x8D, {}},   {0x8F, {}},   {0x90, {}},   {0x9D, {}},  // undefined
      {0xA0, 0xA0}, {0xE4, U'ä'}, {0xFF, U'ÿ'},                            // Latin-1 above 0x9F
  };
  for (const Case& c : cases) EXPECT_EQ(Windows1252CodePoint(c.byte), c.code_point) << int{c.byte};
}

TEST(Windows1252, EveryByteAsIconvConvertsIt) {
  iconv_t reference = iconv_open("UTF-32LE", "WINDOWS-1252");
  ASSERT_NE(reference, reinterpret_cast<iconv_t>(-1));
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* in_at = &in;
    char* out_at = reinterpret_cast<char*>(out);
    std::size_t in_left = 1, out_left = sizeof out;
    iconv(reference, nullptr, nullptr, nullptr, nullptr);
    std::optional<char32_t> expected;
    if (iconv(reference, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1))
      expected = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
    EXPECT_EQ(Windows1252CodePoint(static_cast<std::uint8_t>(byte)), expected) << byte;
  }
  iconv_close(reference);
}

}  // namespace

}  // namespace brevanto
