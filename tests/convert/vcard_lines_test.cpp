// SPDX-License-Identifier: GPL-3.0-or-later
// The vCard line reader: unfolding, both parameter spellings, quoted-printable
// and character sets of version 2.1, groups, escapes, and the lines it refuses.
#include <gtest/gtest.h>

#include "convert/vcard_lines.h"

namespace brevanto {

namespace {

// The properties of a text, which must outlive them (a literal does).
VCardLines Read(std::string_view text, bool* guessed = nullptr) {
  VCardLines lines;
  VCardSyntaxError error;
  bool guessed_charset = false;
  EXPECT_TRUE(ReadVCardLines(text, lines, error, guessed_charset)) << error.message;
  if (guessed) *guessed = guessed_charset;
  return lines;
}

TEST(VCardLines, FoldedLinesAreUnfoldedAlsoInsideAUtf8Sequence) {
  // "Müller" folded between the two bytes of the ü, once with a blank, once with a tab.
  const VCardLines lines = Read("BEGIN:VCARD\r\nFN:M\xC3\r\n \xBCller\r\nNOTE:eins\n\tzwei\r\nEND:VCARD\r\n");
  const auto& p = lines.properties;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1].value, "M\xC3\xBCller");
  EXPECT_EQ(p[2].value, "einszwei");
  EXPECT_EQ(p[2].line, 4);
}

TEST(VCardLines, ParametersInEverySpellingGiveTheSameTypes) {
  const char* spellings[] = {
      "TEL;TYPE=HOME,VOICE:1",       // 3.0, one parameter with a list
      "TEL;type=home;type=voice:1",  // 3.0, the parameter repeated
      "TEL;HOME;VOICE:1",            // 2.1, bare types
      "TEL;TYPE=\"home,voice\":1",   // 4.0, quoted list
  };
  for (const char* line : spellings) {
    const VCardLines lines = Read(line);
    const auto& p = lines.properties;
    ASSERT_EQ(p.size(), 1u) << line;
    EXPECT_EQ(p[0].name, "TEL") << line;
    EXPECT_TRUE(p[0].HasType("home")) << line;
    EXPECT_TRUE(p[0].HasType("VOICE")) << line;
    EXPECT_FALSE(p[0].HasType("WORK")) << line;
    EXPECT_EQ(p[0].value, "1") << line;
  }
}

TEST(VCardLines, QuotedPrintableGoesOnAcrossSoftBreaksInItsCharset) {
  const VCardLines lines = Read(
      "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Gr=F6=DFe;J=FC=\r\nrgen\r\n"
      "NOTE;QUOTED-PRINTABLE;CHARSET=UTF-8:a=0D=0Ab =3D c\r\n"
      "ORG;ENCODING=QUOTED-PRINTABLE:M=C3=BCller=\r\n");
  const auto& p = lines.properties;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].value,
            "Gr\xC3\xB6\xC3\x9F"
            "e;J\xC3\xBCrgen");
  EXPECT_EQ(p[1].value, "a\r\nb = c");
  EXPECT_EQ(p[2].value, "M\xC3\xBCller");
}

TEST(VCardLines, BytesThatAreNotUtf8WithoutCharsetAreReadAsWindows1252) {
  bool guessed = false;
  const VCardLines lines = Read("FN:J\xFCrgen \x80\r\n", &guessed);
  const auto& p = lines.properties;
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].value, "J\xC3\xBCrgen \xE2\x82\xAC");
  EXPECT_TRUE(guessed);
}

TEST(VCardLines, GroupsColonsInQuotedParametersAndBase64Values) {
  const VCardLines lines = Read(
      "item1.TEL;type=CELL:0171\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
      "URL;X-LABEL=\"a:b\":http://example.org/x\r\n"
      "PHOTO;ENCODING=BASE64;TYPE=JPEG:AAAA\r\nBBBB\r\n\r\nFN:x\r\n");
  const auto& p = lines.properties;
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].group, "item1");
  EXPECT_EQ(p[0].name, "TEL");
  EXPECT_EQ(p[1].name, "X-ABLABEL");
  EXPECT_EQ(p[2].Param("X-LABEL"), "a:b");
  EXPECT_EQ(p[2].value, "http://example.org/x");
  EXPECT_EQ(p[3].value, "AAAABBBB");
  EXPECT_EQ(p[4].name, "FN");
}

TEST(VCardLines, Base64LinesWithoutIndentGoOnUpToTheNextProperty) {
  const VCardLines lines = Read(
      "PHOTO;BASE64:AAAA\r\nBBBB\r\n  CCCC\r\nEND:VCARD\r\n"
      "LOGO;ENCODING=b:DDDD\r\n EEEE\r\nFFFF\r\n\r\nGGGG:x\r\n");
  const auto& p = lines.properties;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].value, "AAAABBBB CCCC");  // the folded line goes on the line before it, without its blank
  EXPECT_EQ(p[1].name, "END");
  EXPECT_EQ(p[1].line, 4);
  EXPECT_EQ(p[2].value, "DDDDEEEEFFFF");
  EXPECT_EQ(p[3].name, "GGGG");  // after a blank line a line is a property again
  EXPECT_EQ(p[3].line, 9);
}

TEST(VCardLines, EscapesAndStructuredValues) {
  EXPECT_EQ(UnescapedText("a\\,b\\;c\\\\d\\ne\\Nf\\:g"), "a,b;c\\d\ne\nf:g");
  EXPECT_EQ(UnescapedText("C:\\temp"), "C:\\temp");  // an unknown escape stays
  const auto parts = SplitValue("M\\;eier;Hans\\, Peter;;Dr.;", ';');
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0], "M;eier");
  EXPECT_EQ(parts[1], "Hans, Peter");
  EXPECT_EQ(parts[3], "Dr.");
  EXPECT_EQ(SplitValue("a\\,b,c", ',', false), (std::vector<std::string>{"a\\,b", "c"}));
}

TEST(VCardLines, NamesAndParametersInAnyCaseAndQuotesAnywhereInAParameterValue) {
  const VCardLines lines = Read(
      "item2.tel;Type=\"ce\"\"ll\";x-Label=\"\";charset=utf-8:0171\r\n"
      "Note;Encoding=Quoted-Printable;x-a=\"b;c\":eins=3D=\r\nzwei\r\n");
  const auto& p = lines.properties;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].group, "item2");
  EXPECT_EQ(p[0].name, "TEL");
  ASSERT_EQ(p[0].params.size(), 3u);
  EXPECT_EQ(p[0].params[0].name, "TYPE");
  EXPECT_EQ(p[0].params[0].value, "cell");  // every quote dropped, not only the enclosing ones
  EXPECT_TRUE(p[0].HasType("CELL"));
  EXPECT_EQ(p[0].Param("X-LABEL"), "");
  EXPECT_EQ(p[0].value, "0171");
  EXPECT_EQ(p[1].name, "NOTE");
  EXPECT_EQ(p[1].Param("X-A"), "b;c");
  EXPECT_EQ(p[1].value, "eins=zwei");  // decoded, across the soft line break
  // Quotes in the group and a colon between them: the colon after them ends the name.
  const VCardLines quoted = Read("it\"e:m\".x.tel;type=home:0221\r\n");
  ASSERT_EQ(quoted.properties.size(), 1u);
  EXPECT_EQ(quoted.properties[0].group, "it\"e:m\".x");
  EXPECT_EQ(quoted.properties[0].name, "TEL");
  EXPECT_TRUE(quoted.properties[0].HasType("HOME"));
  EXPECT_EQ(quoted.properties[0].value, "0221");
}

TEST(VCardLines, ValuesStayReadableWhenTheLinesAreMoved) {
  // Values from the input, unfolded, decoded and converted: all views, also after a move.
  VCardLines read = Read("FN:Anna\r\nNOTE:lang\r\n er Text\r\nORG;CHARSET=ISO-8859-1:K\xF6ln\r\n");
  const VCardLines lines = std::move(read);
  ASSERT_EQ(lines.properties.size(), 3u);
  EXPECT_EQ(lines.properties[0].value, "Anna");
  EXPECT_EQ(lines.properties[1].value, "langer Text");
  EXPECT_EQ(lines.properties[2].value, "K\xC3\xB6ln");
  EXPECT_EQ(lines.properties[2].Param("CHARSET"), "ISO-8859-1");
}

TEST(VCardLines, ManyAndLongMadeTextsOfOneCardAllStay) {
  // Folded values of one card, more of them than one block of kept text holds, and one
  // value longer than a block: every one is read whole, also after the lines are cleared.
  std::string text;
  std::vector<std::string> expected;
  for (int k = 0; k < 60; ++k) {
    const std::string value =
        std::string(static_cast<std::size_t>(k == 30 ? 40000 : 900), static_cast<char>('a' + k % 26));
    expected.push_back(value + "!");
    text += "NOTE:" + value + "\r\n !\r\n";
  }
  VCardLines lines;
  VCardSyntaxError error;
  for (int round = 0; round < 2; ++round) {
    VCardLineReader reader(text);
    lines.Clear();
    while (reader.ReadNext(lines, error)) {}
    ASSERT_EQ(error.line, 0) << error.message;
    ASSERT_EQ(lines.properties.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(lines.properties[k].value, expected[k]) << k;
  }
}

TEST(VCardLines, ABackslashAtTheEndOfAStructuredValueStaysInItsLastPart) {
  EXPECT_EQ(SplitValue("M\xC3\xBCller\\;Hans\\", ';'), (std::vector<std::string>{"M\xC3\xBCller;Hans\\"}));
  EXPECT_EQ(SplitValue("Weg 1;K\xC3\xB6ln\\", ';'), (std::vector<std::string>{"Weg 1", "K\xC3\xB6ln\\"}));
  // A backslash escapes the character after it, also another backslash.
  EXPECT_EQ(SplitValue("a\\\\;b\\\\\\;c;", ';', false), (std::vector<std::string>{"a\\\\", "b\\\\\\;c", ""}));
  const auto parts = FirstValueParts<3>("a;b\\", ';');
  EXPECT_EQ(parts[0], "a");
  EXPECT_EQ(parts[1], "b\\");
  EXPECT_EQ(parts[2], "");
}

TEST(VCardLines, ALineWithoutColonIsRefusedWithItsNumberAndVisibleText) {
  VCardLines lines;
  VCardSyntaxError error;
  bool guessed = false;
  EXPECT_FALSE(ReadVCardLines("BEGIN:VCARD\r\nFN:a\r\nkaputt\x1B[2J\r\nEND:VCARD\r\n", lines, error, guessed));
  EXPECT_EQ(error.line, 3);
  EXPECT_NE(error.message.find("Zeile 3"), std::string::npos) << error.message;
  EXPECT_NE(error.message.find("kaputt\\x1B[2J"), std::string::npos) << error.message;
  EXPECT_EQ(error.message.find('\x1B'), std::string::npos);
}

}  // namespace

}  // namespace brevanto
