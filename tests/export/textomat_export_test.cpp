// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/textomat_export.h"

#include <gtest/gtest.h>

#include "export_fixture.h"

namespace brevanto {

namespace {

using namespace export_test;

std::string CountBlock(std::string_view digits) {
  std::string block(digits);
  // The count fills a block as long as an address block. With the 0xFF byte in front, the first
  // address starts at 117 and each further one 116 bytes later.
  block.resize(116, '\0');
  return block;
}

TEST(TextomatExport, SampleFileByteForByte) {
  TestMachine m;
  m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
  auto outcome = ExportViaMenu(m, "PRIVAT.QMD", TextomatKeys());
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;

  // These 11 bytes end each address block; the fields and their zero separators before them take
  // 105, which makes 116.
  const std::string tail = std::string(9, ' ') + Zeros(2);
  // Texts too long for their place are cut without a mark, "Dr. med." to "Dr. m". NAME and VORNAME
  // stand side by side with no zero between them, which is why the blank block below has one run
  // of 28 blanks.
  const std::string full = Pad("Dr. m", 5) + Zeros(1) + cp437("Müller-Lüdensche") + cp437("Hans-Joachim") + Zeros(1) +
                           cp437("Königsallee 17, Hinterha") + Zeros(1) + "4000" + Zeros(1) +
                           cp437("Düsseldorf-Oberkass") + Zeros(1) + Pad("0211/123456", 20) + tail;
  const std::string blank = Pad("", 5) + Zeros(1) + Pad("", 28) + Zeros(1) + Pad("", 24) + Zeros(1) + Pad("", 4) +
                            Zeros(1) + Pad("", 19) + Zeros(1) + Pad("", 20) + tail;
  const std::string cut = "ABCDE" + Zeros(1) + std::string(16, 'N') + std::string(12, 'V') + Zeros(1) +
                          std::string(24, 'S') + Zeros(1) + "12  " + Zeros(1) + std::string(19, 'O') + Zeros(1) +
                          cp437("TTTTTTTTTTTTTTTTTTTÄ") + tail;
  // The blank address counts like the others: it is one of the 3 and gets a block of its own.
  const std::string expected = "\xFF" + CountBlock("3") + full + blank + cut;
  // The expected blocks are measured first, since a miscounted blank here would shift all that
  // follows and look like a fault of the export.
  ASSERT_EQ(full.size(), 116u);
  ASSERT_EQ(blank.size(), 116u);
  ASSERT_EQ(cut.size(), 116u);
  const std::string written = ReadDosFile(m.files, "C:\\PRIVAT.DAT");
  EXPECT_EQ(written, expected);
  EXPECT_EQ(written.size(), 1u + 116u * 4u);
  // The block of the first address: byte 34, between VORNAME and STRASSE, is 0.
  EXPECT_EQ(written[117 + 34], '\0');
}

// The digits stand at the left, with no leading zeros or blanks, and the rest of the block is
// zeros whatever their number.
TEST(TextomatExport, CountBlockHoldsTheDigitsOfTheRecordCount) {
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "0"}, {9, "9"}, {10, "10"}, {123, "123"}, {999, "999"}, {2000, "2000"}, {9999, "9999"}, {12345, "12345"},
  };
  for (const auto& [count, digits] : cases) {
    const std::string head = TextomatHead(count);
    ASSERT_EQ(head.size(), 117u) << count;
    EXPECT_EQ(head[0], '\xFF') << count;
    EXPECT_EQ(head.substr(1), CountBlock(digits)) << count;
  }
}

TEST(TextomatExport, EmptyAndLargeAddressFiles) {
  struct Case {
    int records;
    std::string digits;
  };
  for (const Case& c : {Case{0, "0"}, Case{123, "123"}}) {
    TestMachine m;
    m.drive.WriteFile("LISTE.QMD", AddressFileBytes(std::vector<AddressRecord>(c.records, SampleAddresses()[0])));
    auto outcome = ExportViaMenu(m, "LISTE.QMD", TextomatKeys());
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    const std::string written = ReadDosFile(m.files, "LISTE.DAT");
    // The added 1 in the brackets is the count block: 123 addresses give 1 + 116 * 124 = 14385
    // bytes, and none give the 117 bytes of the head alone.
    EXPECT_EQ(written.size(), 1u + 116u * (c.records + 1)) << c.records;
    EXPECT_EQ(written.substr(0, 117), "\xFF" + CountBlock(c.digits)) << c.records;
  }
}

// The bytes of an incomplete last record are no address: the export holds the
// whole ones, the address file keeps those bytes, and the user is told, in
// every format.
TEST(TextomatExport, IncompleteLastRecordIsLeftOut) {
  TestMachine m;
  // 100 bytes are less than one record, so the whole records still number three.
  const std::string addresses = AddressFileBytes(SampleAddresses()) + std::string(100, 'x');
  m.drive.WriteFile("REST.QMD", addresses);
  auto outcome = ExportViaMenu(m, "REST.QMD", TextomatKeys());
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  const std::string written = ReadDosFile(m.files, "REST.DAT");
  EXPECT_EQ(written.size(), 1u + 116u * 4u);
  // The length 2 is needed because the literal would otherwise end at its zero byte. The pair
  // shows that the count is "3" and the fragment was not counted as a fourth address.
  EXPECT_EQ(written.substr(1, 2), std::string("3\0", 2));
  EXPECT_EQ(m.drive.ReadFile("REST.QMD"), addresses);
  for (const auto& keys : {TextomatKeys(), DbaseKeys(), TextMakerKeys()}) {
    // A fresh machine for each format, so that the notice and the tone found below come from this
    // export and not from an earlier one.
    TestMachine again;
    again.drive.WriteFile("REST.QMD", addresses);
    outcome = ExportViaMenu(again, "REST.QMD", keys);
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(again.Text(41, 5, 30), "  Letzte Adresse unvollständig") << outcome;
    EXPECT_EQ(again.Text(41, 6, 30), "  (100 Bytes) nicht exportiert") << outcome;
    // The notice has a higher tone than the 1000 of a failed export, because here the export
    // itself succeeded.
    EXPECT_EQ(again.sound.Frequencies(), std::vector<int>{2000});
    EXPECT_EQ(again.drive.ReadFile("REST.QMD"), addresses);
  }
  // A file of whole addresses is exported without a word.
  TestMachine whole;
  whole.drive.WriteFile("GANZ.QMD", AddressFileBytes(SampleAddresses()));
  outcome = ExportViaMenu(whole, "GANZ.QMD", TextomatKeys());
  EXPECT_EQ(whole.Screen().find("unvollständig"), std::string::npos) << outcome;
}

}  // namespace

}  // namespace brevanto
