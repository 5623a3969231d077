// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 to the record's CP437: every character one byte, decomposed letters put
// together, and everything without a CP437 form a visible "?" that is reported.
// Held against a plain character-by-character form over many mixed texts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <random>

#include "convert/text_encoding.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Decodes the well-formed UTF-8 sequence at pos, as iconv finds it; returns
// its length, 0 when none begins there.
std::size_t PlainDecode(std::string_view s, std::size_t pos, char32_t& cp) {
  static Utf8Converter iconv_check;
  std::string ignored;
  for (std::size_t length = 1; length <= 4 && pos + length <= s.size(); ++length) {
    if (!iconv_check.Convert(s.substr(pos, length), "UTF-8", ignored)) continue;
    cp = static_cast<unsigned char>(s[pos]);
    if (length > 1) cp &= 0xFFu >> (length + 1);
    for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3Fu);
    return length;
  }
  return 0;
}

// Character by character: a letter with a combining accent after it becomes the
// precomposed letter.
std::string PlainCp437(std::string_view utf8, bool& replaced) {
  // The letters with accents the mixed texts below can put together (a, U, c
  // with a combining diaeresis, acute or cedilla); the others stay apart.
  static const std::map<std::pair<char32_t, char32_t>, char32_t> composed = {
      {{U'a', 0x308}, U'ä'}, {{U'U', 0x308}, U'Ü'}, {{U'a', 0x301}, U'á'}, {{U'c', 0x327}, U'ç'}};
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    const std::size_t length = PlainDecode(utf8, pos, cp);
    if (length == 0) {
      out += '?';
      replaced = true;
      ++pos;
      continue;
    }
    pos += length;
    char32_t accent = 0;
    if (pos < utf8.size() && PlainDecode(utf8, pos, accent) > 0) {
      auto it = composed.find({cp, accent});
      if (it != composed.end()) {
        cp = it->second;
        pos += PlainDecode(utf8, pos, accent);
      }
    }
    const int byte = Cp437FromCodePoint(cp);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    replaced = replaced || byte < 0;
  }
  return out;
}

TEST(TextEncoding, Cp437OfTypicalValues) {
  struct Case {
    const char* utf8;
    const char* cp437;
    bool replaced;
  } cases[] = {
      {"Hans Meier", "Hans Meier", false},
      {"Müller-Lüdenscheidt",
       "M\x81ller-L\x81"
       "denscheidt",
       false},
      {"Stra\xC3\x9F"
       "e",
       "Stra\xE1"
       "e",
       false},
      {"Mu\xCC\x88ller", "M\x81ller", false},  // u and a combining diaeresis
      {"\xCC\x88"
       "a",
       "?a", true},                                     // an accent with nothing before it
      {"\xC3\xA9\xCC\x81", "\x82?", true},              // an accent after a letter that has one already
      {"a\xCC\x88\xCC\x88", "\x84?", true},             // a second accent
      {"x\xCC\x88", "x?", true},                        // a letter CP437 has no form of with the accent
      {"\xC5\x81ukasz", "?ukasz", true},                // Ł
      {"Tab\there", "Tab?here", true},                  // a control character
      {"\xFF\xC3", "??", true},                         // bytes that are not UTF-8
      {"\xC0\xAF", "??", true},                         // an overlong form
      {"\xE2\x82\xAC 5", "? 5", true},                  // the euro sign
      {"\xE2\x96\x91\xF0\x9F\x98\x80", "\xB0?", true},  // a shade block, an emoji
      {"", "", false},
  };
  for (const Case& c : cases) {
    bool replaced = false;
    EXPECT_EQ(Cp437FromUtf8(c.utf8, replaced), c.cp437) << c.utf8;
    EXPECT_EQ(replaced, c.replaced) << c.utf8;
  }
}

TEST(TextEncoding, Cp437AgreesWithThePlainFormOnMixedTexts) {
  const char* pieces[] = {"a",
                          "U",
                          "c",
                          "n",
                          " ",
                          ",",
                          "\t",
                          "\n",
                          "\x7F",
                          "\xC3\xA4",
                          "\xC3\x9F",
                          "\xC3\xA9",
                          "\xCC\x88",
                          "\xCC\x81",
                          "\xCC\xA7",
                          "\xCD\x8F",
                          "\xCD\xB0",
                          "\xC5\x81",
                          "\xE2\x82\xAC",
                          "\xE2\x95\x90",
                          "\xF0\x9F\x98\x80",
                          "\xC3",
                          "\x80",
                          "\xFF",
                          "\xE0\x80\x80",
                          "\xED\xA0\x80"};
  std::mt19937 random(7);
  std::string reused = "left over from before";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    bool plain_replaced = false, replaced = false, reused_replaced = false;
    const std::string expected = PlainCp437(text, plain_replaced);
    ASSERT_EQ(Cp437FromUtf8(text, replaced), expected) << VisibleText(text);
    ASSERT_EQ(replaced, plain_replaced) << VisibleText(text);
    Cp437FromUtf8(text, reused, reused_replaced);
    ASSERT_EQ(reused, expected) << VisibleText(text);
  }
}

// A value for a one-line field: each line break, CR LF taken as one, becomes ", ".
std::string PlainOneLine(std::string text) {
  for (const char* line_break : {"\r\r\n", "\r\n", "\r", "\n"}) {
    for (std::size_t at = text.find(line_break); at != std::string::npos; at = text.find(line_break, at + 2))
      text.replace(at, std::string_view(line_break).size(), ", ");
  }
  return text;
}

TEST(TextEncoding, OneLineCp437AgreesWithThePlainFormOnMixedTexts) {
  const char* pieces[] = {"a",        "U",        " ",        "\r",           "\n",   "\r\n",    "\t",
                          "\xC3\xA4", "\xCC\x88", "\xCC\x81", "\xE2\x82\xAC", "\xC3", "\xE2\x82"};
  std::mt19937 random(11);
  std::string reused = "left over from before";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 10);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    bool plain_replaced = false, replaced = false;
    const std::string one_line = PlainOneLine(text);
    const std::string expected = PlainCp437(one_line, plain_replaced);
    EXPECT_EQ(OneLine(text), one_line) << VisibleText(text);
    const bool had_break = OneLineCp437FromUtf8(text, reused, replaced);
    ASSERT_EQ(reused, expected) << VisibleText(text);
    ASSERT_EQ(replaced, plain_replaced) << VisibleText(text);
    ASSERT_EQ(had_break, text.find_first_of("\r\n") != std::string::npos) << VisibleText(text);
  }
}

TEST(TextEncoding, OneConverterServesManyValuesEachFromTheInitialState) {
  Utf8Converter converter;
  std::string out;
  // ISO-2022-JP is stateful: the first value ends shifted to JIS X 0208.
  ASSERT_TRUE(converter.Convert("\x1B$B\x30\x21", "ISO-2022-JP", out));
  EXPECT_EQ(out, "\xE4\xBA\x9C");
  ASSERT_TRUE(converter.Convert("abc", "ISO-2022-JP", out));
  EXPECT_EQ(out, "abc");
  // A value that is not valid leaves out as it was, and the next one converts again.
  EXPECT_FALSE(converter.Convert("\xFF", "UTF-8", out));
  EXPECT_EQ(out, "abc");
  ASSERT_TRUE(converter.Convert("\xC3\xA4", "UTF-8", out));
  EXPECT_EQ(out, "\xC3\xA4");
  ASSERT_TRUE(converter.Convert("\xE4", "ISO-8859-1", out));
  EXPECT_EQ(out, "\xC3\xA4");
  EXPECT_FALSE(converter.Convert("abc", "NO-SUCH-CHARSET", out));
  EXPECT_FALSE(converter.Convert("abc", "NO-SUCH-CHARSET", out));
  EXPECT_EQ(out, "\xC3\xA4");
}

TEST(CharsetConversion, LatinAndWindowsTextsComeOutAsIconvConvertsThem) {
  // Every byte alone and all of them in one text, in each spelling of the two character
  // sets converted without iconv, against iconv itself.
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (const char* charset : {"ISO-8859-1", "iso8859-1", "Latin1", "WINDOWS-1252", "cp1252"}) {
    iconv_t reference = iconv_open("UTF-8", charset);
    ASSERT_NE(reference, reinterpret_cast<iconv_t>(-1)) << charset;
    auto by_iconv = [&](std::string in, std::string& out) {
      iconv(reference, nullptr, nullptr, nullptr, nullptr);
      out.assign(in.size() * 4, '\0');
      char* in_ptr = in.data();
      char* out_ptr = out.data();
      std::size_t in_left = in.size(), out_left = out.size();
      const bool ok = iconv(reference, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1);
      out.resize(out.size() - out_left);
      return ok;
    };
    Utf8Converter converter;
    for (int byte = 0; byte < 256; ++byte) {
      const std::string one(1, static_cast<char>(byte));
      std::string expected, got = "unchanged";
      const bool expected_ok = by_iconv(one, expected);
      EXPECT_EQ(converter.Convert(one, charset, got), expected_ok) << charset << " " << byte;
      EXPECT_EQ(got, expected_ok ? expected : "unchanged") << charset << " " << byte;
    }
    std::string expected, got;
    EXPECT_EQ(converter.Convert(all, charset, got), by_iconv(all, expected)) << charset;
    iconv_close(reference);
  }
}

TEST(Utf8Check, AgreesWithIconvOnMixedTextsAtEveryOffset) {
  // Pieces that are well-formed and pieces that are not (a lone continuation byte, an
  // overlong form, a surrogate, a cut sequence), mixed into texts long enough for the
  // eight-byte steps to meet them at every offset.
  const std::vector<std::string> pieces = {
      "a",    "Hallo, Welt", "\xC3\xA4",     "\xC3\x9F", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
      "\x80", "\xC0\xAF",    "\xED\xA0\x80", "\xC3",     "\xE2\x82",     "\xF4\x8F\xBF\xBF",
      "\xFF", "        "};
  std::mt19937 random(7);
  Utf8Converter iconv_check;
  for (int k = 0; k < 3000; ++k) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      // Mostly well-formed pieces, so that many texts are well-formed as a whole.
      const std::size_t pick = random() % 4 == 0 ? random() % pieces.size() : random() % 6;
      text += pieces[pick];
    }
    std::string ignored;
    EXPECT_EQ(IsValidUtf8(text), iconv_check.Convert(text, "UTF-8", ignored)) << VisibleText(text);
  }
  // Past U+10FFFF, which iconv lets through, is no UTF-8.
  EXPECT_FALSE(IsValidUtf8("Hallo, Welt \xF4\x90\x80\x80"));
}

}  // namespace

}  // namespace brevanto
