// SPDX-License-Identifier: GPL-3.0-or-later
// The vCards the export writes: line ends, folding, escapes and the forms of
// the two versions.
#include <gtest/gtest.h>

#include "convert/convert_fixture.h"
#include "convert/field_mapping.h"
#include "convert/text_encoding.h"
#include "convert/vcard_writer.h"

namespace brevanto {

namespace {

using namespace convert_test;

// Contacts, set up by hand or taken from address records by ContactFromRecord, go through VCardOf,
// and the resulting card text is checked. Short values are searched for as whole lines of the raw
// card. For long ones LinesOf cuts the card at CR LF and the test joins the folded pieces again
// before it searches. LinesOf reports a last line without CR LF as a failure and leaves it out of
// the result.
std::vector<std::string> LinesOf(const std::string& card) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < card.size()) {
    std::size_t end = card.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(card.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(VCardWriter, EveryCharacterToEscapeIsEscapedAtEveryPlace) {
  // Each of them alone and two together at every offset of a value long enough for several
  // steps of eight, against the escapes written out one character at a time.
  auto escaped = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      // A CR leaves no trace, so "\r\n" becomes the single escape for a line feed and a lone "\r"
      // disappears.
      if (c == '\r') continue;
      if (c == '\\' || c == ',' || c == ';') out += '\\';
      out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
  };
  for (const char* special : {"\\", ",", ";", "\n", "\r", ";,", "\r\n", "\\\\"}) {
    for (std::size_t at = 0; at <= 24; ++at) {
      Contact c;
      c.formatted_name = std::string(at, 'a') + special + std::string(24 - at, 'b');
      const std::string card = VCardOf(c, VCardVersion::k30);
      // The search includes the line ends on both sides, so nothing may stand before or after the
      // value. It works on the raw card because the line stays short: 3 octets of "FN:", 24
      // letters and at most 4 of escapes are far below the fold.
      EXPECT_NE(card.find("\r\nFN:" + escaped(c.formatted_name) + "\r\n"), std::string::npos)
          << VisibleText(c.formatted_name) << "\n"
          << card;
    }
  }
}

TEST(VCardWriter, LinesEndInCrLfAndFoldBefore75OctetsNeverInsideAUtf8Sequence) {
  // 40 characters of "ä" are 80 octets: the note line must fold, and at any
  // offset the fold must fall between two characters.
  for (int lead = 0; lead < 4; ++lead) {
    Contact c;
    std::string umlauts;
    for (int i = 0; i < 40; ++i) umlauts += "ä";
    // The lead moves the two-octet characters by one octet at a time. With no lead they start at
    // octets 5, 7, 9 of the line, with one "x" at 6, 8, 10, so the limit falls both between and
    // inside characters.
    c.note_lines = {std::string(lead, 'x') + umlauts};
    for (VCardVersion version : {VCardVersion::k30, VCardVersion::k40}) {
      const std::string card = VCardOf(c, version);
      // The first LF of the card must be the one of its first CR LF. A card without a line end
      // fails too.
      EXPECT_EQ(card.find('\n'), card.find("\r\n") + 1);
      std::string unfolded;
      for (const std::string& line : LinesOf(card)) {
        EXPECT_LE(line.size(), 75u) << line;
        ASSERT_FALSE(line.empty());
        // The first octet after the fold's blank must not have the form 10xxxxxx. "ä" is C3 A4: C3
        // & C0 gives C0 and passes, A4 & C0 gives 80 and means a fold inside the character.
        EXPECT_NE(static_cast<unsigned char>(line[line[0] == ' ' ? 1 : 0]) & 0xC0, 0x80u) << "split sequence: " << line;
        if (line[0] == ' ') {
          unfolded += line.substr(1);
        } else {
          unfolded += (unfolded.empty() ? "" : "\n") + line;
        }
      }
      EXPECT_NE(unfolded.find("NOTE:" + c.note_lines[0]), std::string::npos) << unfolded;
    }
  }
}

TEST(VCardWriter, EscapesAndTheFormsOfBothVersions) {
  const AddressRecord record = Address({{kName, "Meier; Sohn"},
                                        {kVorname, "A,B"},
                                        {kStrasse, "C:\\Weg"},
                                        {kGeboren, "05.03.90"},
                                        {kTelPriv, "1"},
                                        {kFax, "2"},
                                        {kBemerk1, "eins"},
                                        {kBemerk2, "zwei"}});
  const Contact c = ContactFromRecord(record, kToday);
  const std::string v3 = VCardOf(c, VCardVersion::k30);
  // Only semicolons inside a value are escaped, not the separators. N keeps its four separators
  // and ADR its six even when most parts are empty, which holds the street in the third place.
  EXPECT_EQ(v3,
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Meier\\; Sohn;A\\,B;;;\r\nFN:A\\,B Meier\\; Sohn\r\n"
            "ADR;TYPE=HOME:;;C:\\\\Weg;;;;\r\nTEL;TYPE=HOME,VOICE:1\r\nTEL;TYPE=FAX:2\r\nBDAY:1990-03-05\r\n"
            "NOTE:eins\\nzwei\r\nEND:VCARD\r\n");
  const std::string v4 = VCardOf(c, VCardVersion::k40);
  EXPECT_NE(v4.find("VERSION:4.0\r\n"), std::string::npos);
  EXPECT_NE(v4.find("ADR;TYPE=home:"), std::string::npos);
  EXPECT_NE(v4.find("TEL;TYPE=home,voice:1\r\n"), std::string::npos);
  EXPECT_NE(v4.find("TEL;TYPE=fax:2\r\n"), std::string::npos);
  EXPECT_NE(v4.find("BDAY:19900305\r\n"), std::string::npos);
}

TEST(VCardWriter, GeborenThatIsNoDateGoesIntoItsOwnProperty) {
  const std::string card =
      VCardOf(ContactFromRecord(Address({{kName, "X"}, {kGeboren, "1.3.90"}}), kToday), VCardVersion::k30);
  // The day is understood and yet the text as typed is kept beside it. For "05.03.90" in the test
  // above the complete card has no such second property.
  EXPECT_NE(card.find("BDAY:1990-03-01\r\n"), std::string::npos) << card;
  EXPECT_NE(card.find("X-BREVANTO-GEBOREN:1.3.90\r\n"), std::string::npos) << card;
  const std::string none = VCardOf(ContactFromRecord(Address({{kGeboren, "unbek."}}), kToday), VCardVersion::k40);
  EXPECT_EQ(none.find("BDAY"), std::string::npos) << none;
  EXPECT_NE(none.find("X-BREVANTO-GEBOREN:unbek.\r\n"), std::string::npos) << none;
}

}  // namespace

}  // namespace brevanto
