// SPDX-License-Identifier: GPL-3.0-or-later
// Text for the user's terminal in the locale's character set, and typed text back.
#include "platform/locale_text.h"

#include <gtest/gtest.h>

namespace brevanto {

namespace {

TEST(LocaleText, UnicodeTextIntoEachSetAndBack) {
  struct Case {
    const char* codeset;
    std::string utf8, in_set;
  } cases[] = {
      {"UTF-8", "Grüße ═", "Grüße ═"},
      {"utf8", "ä", "ä"},
      {"ISO-8859-1", "ordnungsgemäß beendet", "ordnungsgem\xe4\xdf beendet"},
      {"ISO-8859-15", "5 € für Köln", "5 \xa4 f\xfcr K\xf6ln"},
      {"ISO-8859-1", "Mo–Fr", "Mo-Fr"},  // iconv's transliteration
      {"ISO-8859-1", "a☺b", "a?b"},      // nothing near: "?"
  };
  for (const Case& c : cases) EXPECT_EQ(TextInCodeset(c.utf8, c.codeset), c.in_set) << c.codeset << " " << c.utf8;
  EXPECT_EQ(TextFromCodeset("K\xf6ln", "ISO-8859-1"), "Köln");
  EXPECT_EQ(TextFromCodeset("\xa4", "ISO-8859-15"), "€");
  EXPECT_EQ(TextFromCodeset("Köln", "UTF-8"), "Köln");
  // Bytes that are no character of the set stay: the reader of UTF-8 refuses them.
  EXPECT_EQ(TextFromCodeset("a\x81z", "CP1252"), "a\x81z");
  EXPECT_TRUE(IsUtf8Codeset("UTF-8"));
  EXPECT_TRUE(IsUtf8Codeset("utf8"));
  EXPECT_FALSE(IsUtf8Codeset("ISO-8859-1"));
}

}  // namespace

}  // namespace brevanto
