// SPDX-License-Identifier: GPL-3.0-or-later
// Address files whose length bytes count fewer characters than the field holds,
// as the DOS program and other tools leave them. dBASE and Textomat copy each
// field's characters by position, whatever its length byte says; TextMaker
// writes the text the length byte counts.
#include <gtest/gtest.h>

#include "export/dbase_export.h"
#include "export_fixture.h"

namespace brevanto {

namespace {

using namespace export_test;

void SetLengthByte(AddressRecord& record, int number, int length) {
  record.bytes[static_cast<std::size_t>(FieldInfo(number).offset)] = static_cast<std::uint8_t>(length);
}

// Every field full of characters (most of them typed, some behind a shortened
// text), with the length bytes of a file written elsewhere.
AddressRecord ShortenedRecord() {
  AddressRecord record = Address({{kTitel, "Herr"},
                                  {kName, "Albers-Brückner"},
                                  {kVorname, "Hans"},
                                  {kStrasse, "Am Markt 3"},
                                  {kPlz, "5000"},
                                  {kOrt, "Köln"},
                                  {kTelPriv, "0221/12345"},
                                  {kGeboren, "01.02.45"},
                                  {kFirma, "Albers & Co"},
                                  {kBeruf, "Kaufmann"},
                                  {kFax, "0221/54321"},
                                  {kTelBeruf, "0221/999"},
                                  {kBemerk1, "Bemerkung eins, mit Komma und \"Zitat\" XY"},
                                  {kBemerk2, "zweite"}});
  SetLengthByte(record, kTitel, 4);     // the typed text exactly
  SetLengthByte(record, kName, 6);      // "Albers", "-Brückner" behind it
  SetLengthByte(record, kVorname, 0);   // an empty text over "Hans"
  SetLengthByte(record, kStrasse, 30);  // well formed
  SetLengthByte(record, kPlz, 2);       // "50" over "5000"
  SetLengthByte(record, kOrt, 200);     // above the capacity: all 30
  SetLengthByte(record, kTelPriv, 1);
  SetLengthByte(record, kGeboren, 3);
  SetLengthByte(record, kFirma, 5);
  SetLengthByte(record, kBeruf, 0);
  SetLengthByte(record, kFax, 4);
  SetLengthByte(record, kTelBeruf, 19);
  SetLengthByte(record, kBemerk1, 10);  // shorter than the 38 exported
  SetLengthByte(record, kBemerk2, 40);
  return record;
}

std::string Exported(const std::vector<std::string_view>& keys, std::string_view written) {
  TestMachine m;
  const std::string file = AddressFileBytes({ShortenedRecord(), MakeBlankRecord()});
  m.drive.WriteFile("ALT.QMD", file);
  const RunOutcome outcome = ExportViaMenu(m, "ALT.QMD", keys);
  EXPECT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("ALT.QMD"), file) << "the address file is only read";
  return ReadDosFile(m.files, written);
}

TEST(ShortLengthBytes, DbaseTakesEveryCharacterByPosition) {
  const std::string written = Exported(DbaseKeys(), "C:\\ALT.DBF");
  ASSERT_EQ(written.size(), kDbaseHeaderSize + 2 * kDbaseRecordSize);
  const std::string expected = Zeros(1) + Pad("Herr", 15) + Pad("Albers-Brückner", 30) + Pad("Hans", 30) +
                               Pad("Am Markt 3", 30) + "5000" + Pad("Köln", 30) + Pad("0221/12345", 20) + "01.02.45" +
                               Pad("Albers & Co", 30) + Pad("Kaufmann", 30) + Pad("0221/54321", 30) +
                               Pad("0221/999", 20) + cp437("Bemerkung eins, mit Komma und \"Zitat\" XY") +
                               Pad("zweite", 40);
  EXPECT_EQ(written.substr(kDbaseHeaderSize, kDbaseRecordSize), expected);
  EXPECT_EQ(written.substr(kDbaseHeaderSize + kDbaseRecordSize), Zeros(1) + std::string(357, ' '));
}

TEST(ShortLengthBytes, TextomatTakesEveryCharacterByPosition) {
  const std::string written = Exported(TextomatKeys(), "C:\\ALT.DAT");
  ASSERT_EQ(written.size(), 1u + 116u * 3u);
  const std::string expected = "Herr " + Zeros(1) + Pad("Albers-Brückner", 16) + Pad("Hans", 12) + Zeros(1) +
                               Pad("Am Markt 3", 24) + Zeros(1) + "5000" + Zeros(1) + Pad("Köln", 19) + Zeros(1) +
                               Pad("0221/12345", 20) + std::string(9, ' ') + Zeros(2);
  EXPECT_EQ(written.substr(117, 116), expected);
}

// A line as the mail merge reads it: the fields in quotes, joined by commas, one more quote, CR LF.
std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? ",\"" : "\"") + fields[i] + "\"";
  return line + "\"\r\n";
}

TEST(ShortLengthBytes, TextMakerWritesTheTextItsLengthByteCounts) {
  const std::string written = Exported(TextMakerKeys(), "C:\\ALT.TM");
  const std::string first = Line({"Herr", "", "Albers", "", "", Pad("Am Markt 3", 30), "50", Pad("Köln", 30), "0",
                                  "0221", Pad("0221/999", 19), "Bemerkung ", "zweite" + std::string(32, ' ')});
  const std::string blank = Line({Pad("", 15), "", Pad("", 30), "", Pad("", 30), Pad("", 30), Pad("", 4), Pad("", 30),
                                  Pad("", 20), Pad("", 30), Pad("", 20), Pad("", 38), Pad("", 38)});
  EXPECT_EQ(written, first + blank);
}

}  // namespace

}  // namespace brevanto
