// SPDX-License-Identifier: GPL-3.0-or-later
// The CP437 conversion tables against the plain forms they replace: every
// byte's UTF-8 text, built code point by code point, and the byte of every
// code point, found in a map filled from the glyphs as the program first did.
#include <gtest/gtest.h>

#include <unordered_map>

#include "text/cp437.h"

namespace brevanto {

namespace {

std::string PlainUtf8OfByte(unsigned byte) {
  std::string out;
  AppendUtf8(out, Cp437Glyph(static_cast<std::uint8_t>(byte)));
  return out;
}

int PlainByteOfCodePoint(char32_t cp) {
  static const std::unordered_map<char32_t, std::uint8_t> map = [] {
    std::unordered_map<char32_t, std::uint8_t> m;
    for (int b = 255; b >= 1; --b) m[Cp437Glyph(static_cast<std::uint8_t>(b))] = static_cast<std::uint8_t>(b);
    m[U' '] = 0x20;
    m[0x00A0] = 0xFF;
    m[0x03B2] = 0xE1;
    return m;
  }();
  if (cp < 0x80 && cp >= 0x20 && cp != 0x7F) return static_cast<int>(cp);
  auto it = map.find(cp);
  return it == map.end() ? -1 : it->second;
}

TEST(Cp437Tables, EveryByteGivesTheUtf8OfItsGlyph) {
  std::string all;
  std::string expected;
  for (unsigned b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8FromCp437(one), PlainUtf8OfByte(b)) << "byte " << b;
    all += one;
    expected += PlainUtf8OfByte(b);
  }
  EXPECT_EQ(Utf8FromCp437(all), expected);
  std::string appended = "vorher:";
  AppendUtf8FromCp437(appended, all);
  EXPECT_EQ(appended, "vorher:" + expected);
}

// Runs of printable ASCII are copied in blocks: every byte at every place of a
// block, and runs of every length before it, give what the bytes give one by one.
TEST(Cp437Tables, EveryByteAtEveryPlaceOfAPrintableRunGivesItsGlyph) {
  for (unsigned b = 0; b < 256; ++b) {
    for (std::size_t before = 0; before <= 17; ++before) {
      const std::string run(before, 'a');
      const std::string text = run + static_cast<char>(b) + "bcdefghij";
      std::string out = "x";
      AppendUtf8FromCp437(out, text);
      ASSERT_EQ(out, "x" + run + PlainUtf8OfByte(b) + "bcdefghij") << "byte " << b << " after " << before;
    }
  }
}

TEST(Cp437Tables, EveryCodePointFindsTheByteThePlainMapFinds) {
  for (char32_t cp = 0; cp <= 0x110000; ++cp) {
    const int plain = PlainByteOfCodePoint(cp);
    const int fast = Cp437FromCodePoint(cp);
    if (plain != fast) {
      ADD_FAILURE() << "code point " << static_cast<unsigned long>(cp) << ": " << fast << " instead of " << plain;
      return;
    }
  }
}

TEST(Cp437Tables, EveryByteComesBackFromItsGlyph) {
  for (unsigned b = 1; b < 256; ++b)
    EXPECT_EQ(Cp437FromCodePoint(Cp437Glyph(static_cast<std::uint8_t>(b))), static_cast<int>(b)) << b;
  EXPECT_EQ(cp437("\xCE\xB2"), "\xE1");  // Greek beta is taken for the sharp s
  EXPECT_EQ(cp437("\xC2\xA0 "), "\xFF ");
  EXPECT_EQ(cp437("\xE2\x82\xAC"), "?");  // the euro sign has no byte
}

}  // namespace

}  // namespace brevanto
