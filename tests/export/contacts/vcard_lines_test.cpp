// The vCard line reader: unfolding, both parameter spellings, quoted-printable
// and character sets of version 2.1, groups, escapes, and the lines it refuses.
#include <gtest/gtest.h>

#include "export/contacts/vcard_lines.h"

namespace brevanto {

namespace {

// Literal vCard texts go through ReadVCardLines, and the cases compare the group, name,
// parameters, value and line number of the properties that come back. Read serves the texts that
// must be accepted and shows the reader's own message on failure; the refused text calls
// ReadVCardLines directly. UnescapedText and SplitValue are tested apart from the reader, on
// values alone.
std::vector<VCardProperty> Read(const std::string& text, bool* guessed = nullptr) {
  std::vector<VCardProperty> properties;
  VCardSyntaxError error;
  bool guessed_charset = false;
  // EXPECT, because ASSERT cannot be used in a function that returns a value. The callers
  // therefore assert the number of properties before they index them.
  EXPECT_TRUE(ReadVCardLines(text, properties, error, guessed_charset)) << error.message;
  if (guessed) *guessed = guessed_charset;
  return properties;
}

TEST(VCardLines, FoldedLinesAreUnfoldedAlsoInsideAUtf8Sequence) {
  // "Müller" folded between the two bytes of the ü, once with a blank, once with a tab.
  const auto p = Read("BEGIN:VCARD\r\nFN:M\xC3\r\n \xBCller\r\nNOTE:eins\n\tzwei\r\nEND:VCARD\r\n");
  ASSERT_EQ(p.size(), 4u);
  // The octets must be joined before the character set is judged, since neither C3 nor BC alone is
  // valid UTF-8.
  EXPECT_EQ(p[1].value, "M\xC3\xBCller");
  EXPECT_EQ(p[2].value, "einszwei");
  // Lines are counted as they stand in the input, from 1, and a property has the number of its
  // first one: the folded FN takes 2 and 3.
  EXPECT_EQ(p[2].line, 4);
}

TEST(VCardLines, ParametersInEverySpellingGiveTheSameTypes) {
  // None of these texts ends in a line break, so the last line must count without one.
  const char* lines[] = {
      "TEL;TYPE=HOME,VOICE:1",       // 3.0, one parameter with a list
      "TEL;type=home;type=voice:1",  // 3.0, the parameter repeated
      "TEL;HOME;VOICE:1",            // 2.1, bare types
      "TEL;TYPE=\"home,voice\":1",   // 4.0, quoted list
  };
  for (const char* line : lines) {
    const auto p = Read(line);
    ASSERT_EQ(p.size(), 1u) << line;
    EXPECT_EQ(p[0].name, "TEL") << line;
    EXPECT_TRUE(p[0].HasType("home")) << line;
    EXPECT_TRUE(p[0].HasType("VOICE")) << line;
    EXPECT_FALSE(p[0].HasType("WORK")) << line;
    EXPECT_EQ(p[0].value, "1") << line;
  }
}

TEST(VCardLines, QuotedPrintableGoesOnAcrossSoftBreaksInItsCharset) {
  const auto p = Read(
      "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Gr=F6=DFe;J=FC=\r\nrgen\r\n"
      "NOTE;QUOTED-PRINTABLE;CHARSET=UTF-8:a=0D=0Ab =3D c\r\n"
      "ORG;ENCODING=QUOTED-PRINTABLE:M=C3=BCller=\r\n");
  ASSERT_EQ(p.size(), 3u);
  // The literal is split because the "e" would otherwise be read as a further hex digit of \x9F.
  EXPECT_EQ(p[0].value,
            "Gr\xC3\xB6\xC3\x9F"
            "e;J\xC3\xBCrgen");
  // Encoded CR LF is part of the value and ends no line.
  EXPECT_EQ(p[1].value, "a\r\nb = c");
  // A soft break with nothing after it ends the value, and its "=" is dropped.
  EXPECT_EQ(p[2].value, "M\xC3\xBCller");
}

TEST(VCardLines, BytesThatAreNotUtf8WithoutCharsetAreReadAsWindows1252) {
  bool guessed = false;
  const auto p = Read("FN:J\xFCrgen \x80\r\n", &guessed);
  ASSERT_EQ(p.size(), 1u);
  // 80 is the euro sign in Windows-1252 but a control character in ISO-8859-1, so this octet tells
  // the two apart.
  EXPECT_EQ(p[0].value, "J\xC3\xBCrgen \xE2\x82\xAC");
  EXPECT_TRUE(guessed);
}

TEST(VCardLines, GroupsColonsInQuotedParametersAndBase64Values) {
  const auto p = Read(
      "item1.TEL;type=CELL:0171\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
      "URL;X-LABEL=\"a:b\":http://example.org/x\r\n"
      "PHOTO;ENCODING=BASE64;TYPE=JPEG:AAAA\r\nBBBB\r\n\r\nFN:x\r\n");
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].group, "item1");
  EXPECT_EQ(p[0].name, "TEL");
  EXPECT_EQ(p[1].name, "X-ABLABEL");
  // The colon between the quotes does not end the parameters; the next one does, and the colon
  // after "http" belongs to the value.
  EXPECT_EQ(p[2].Param("X-LABEL"), "a:b");
  EXPECT_EQ(p[2].value, "http://example.org/x");
  // The second line has neither indent nor colon and still continues the value, which stays Base64
  // text.
  EXPECT_EQ(p[3].value, "AAAABBBB");
  EXPECT_EQ(p[4].name, "FN");
}

TEST(VCardLines, EscapesAndStructuredValues) {
  EXPECT_EQ(UnescapedText("a\\,b\\;c\\\\d\\ne\\Nf\\:g"), "a,b;c\\d\ne\nf:g");
  EXPECT_EQ(UnescapedText("C:\\temp"), "C:\\temp");  // an unknown escape stays
  const auto parts = SplitValue("M\\;eier;Hans\\, Peter;;Dr.;", ';');
  // Four unescaped semicolons give five parts: the empty one in the middle and the one after the
  // last separator count.
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0], "M;eier");
  EXPECT_EQ(parts[1], "Hans, Peter");
  EXPECT_EQ(parts[3], "Dr.");
  // With false the parts keep their backslashes, but an escaped comma still does not split.
  EXPECT_EQ(SplitValue("a\\,b,c", ',', false), (std::vector<std::string>{"a\\,b", "c"}));
}

TEST(VCardLines, ALineWithoutColonIsRefusedWithItsNumberAndVisibleText) {
  std::vector<VCardProperty> properties;
  VCardSyntaxError error;
  bool guessed = false;
  EXPECT_FALSE(ReadVCardLines("BEGIN:VCARD\r\nFN:a\r\nkaputt\x1B[2J\r\nEND:VCARD\r\n", properties, error, guessed));
  EXPECT_EQ(error.line, 3);
  EXPECT_NE(error.message.find("Zeile 3"), std::string::npos) << error.message;
  EXPECT_NE(error.message.find("kaputt\\x1B[2J"), std::string::npos) << error.message;
  // The control character may appear only spelled out as text, never as the raw octet.
  EXPECT_EQ(error.message.find('\x1B'), std::string::npos);
}

}  // namespace

}  // namespace brevanto
