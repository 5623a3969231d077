// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/textmaker_export.h"

#include <gtest/gtest.h>

#include "export_fixture.h"

namespace brevanto {

namespace {

using namespace export_test;

// A line as the mail merge reads it: the fields in quotes, joined by commas, one more quote, CR LF.
std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  // Each field but the first brings its comma along: the fields a and b give "a","b" before the
  // closing quote is added. Quotes inside a field go in as they are, without doubling.
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? ",\"" : "\"") + fields[i] + "\"";
  return line + "\"\r\n";
}

// Fields are blank-padded to their full width, so a PLZ of "12" becomes "12  ". The remarks are
// cut from 40 characters to 38, which drops the "XY" and "ZZ" at their ends, and the quotes around
// "Express" stay unescaped.
TEST(TextMakerExport, SampleFileByteForByte) {
  TestMachine m;
  m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
  auto outcome = ExportViaMenu(m, "PRIVAT.QMD", TextMakerKeys());
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  const std::string expected =
      Line({Pad("Dr. med.", 15), "", Pad("Müller-Lüdenscheidt", 30), "", Pad("Hans-Joachim Friedrich", 30),
            Pad("Königsallee 17, Hinterhaus", 30), "4000", Pad("Düsseldorf-Oberkassel", 30), Pad("0211/123456", 20),
            Pad("0211/654321", 30), Pad("0211/999", 20), cp437("Kunde seit 1989, \"Express\" bitte!     "),
            cp437("Zweite Bemerkung mit Überlänge: 38+2 =")}) +
      Line({Pad("", 15), "", Pad("", 30), "", Pad("", 30), Pad("", 30), Pad("", 4), Pad("", 30), Pad("", 20),
            Pad("", 30), Pad("", 20), Pad("", 38), Pad("", 38)}) +
      Line({"ABCDEFGHIJKLMNO", "", cp437("NNNNNNNNNNNNNNNNNNNNNNNNNNNNNß"), "", cp437("VVVVVVVVVVVVVVVVVVVVVVVVVVVVVä"),
            cp437("SSSSSSSSSSSSSSSSSSSSSSSSSSSSSö"), "12  ", cp437("OOOOOOOOOOOOOOOOOOOOOOOOOOOOOü"),
            cp437("TTTTTTTTTTTTTTTTTTTÄ"), "XXXXXXXXXXXXXXXXXXXXXXXXXXXXX9", "UUUUUUUUUUUUUUUUUUU8",
            "12345678901234567890123456789012345678", "abcdefghijklmnopqrstuvwxyzabcdefghijkl"});
  EXPECT_EQ(ReadDosFile(m.files, "PRIVAT.TM"), expected);
}

TEST(TextMakerExport, BlankLineLiterally) {
  // The empty second and fourth fields and the closing pair of quotes, spelt out.
  const std::string b15(15, ' '), b30(30, ' '), b20(20, ' '), b38(38, ' ');
  // Written without the Line helper, so a mistake in the helper cannot hide one in the export. A
  // blank record still gives full-width blanks: 285 characters of fields and 41 of quotes, commas
  // and line end make 326 bytes.
  const std::string expected = "\"" + b15 + "\",\"\",\"" + b30 + "\",\"\",\"" + b30 + "\",\"" + b30 + "\",\"    \",\"" +
                               b30 + "\",\"" + b20 + "\",\"" + b30 + "\",\"" + b20 + "\",\"" + b38 + "\",\"" + b38 +
                               "\"\"\r\n";
  EXPECT_EQ(TextMakerLine(MakeBlankRecord()), expected);
}

TEST(TextMakerExport, EmptyAddressFileGivesAnEmptyFile) {
  TestMachine m;
  m.drive.WriteFile("LEER.QMD", "");
  auto outcome = ExportViaMenu(m, "LEER.QMD", TextMakerKeys());
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // This format has no head, so no addresses means no bytes. ReadDosFile returns "<missing>" for
  // an absent file, so the empty text also proves that the file was made.
  EXPECT_EQ(ReadDosFile(m.files, "LEER.TM"), "");
}

}  // namespace

}  // namespace brevanto
