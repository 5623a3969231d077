// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/dbase_export.h"

#include <gtest/gtest.h>

#include "dbase_reader.h"
#include "export_fixture.h"

namespace brevanto {

namespace {

using namespace export_test;

// An address file is exported through the menu of a test machine, and the PRIVAT.DBF it leaves is
// checked byte for byte and again through ReadDbaseTable. ExportOn does the common part: it sets
// the clock before the export, because the header carries the date, and then stores the addresses
// as PRIVAT.QMD. The descriptor table holds the expected columns in file order and is shared by
// the header test and the reader test. Each test first asserts that the export ended waiting for a
// key, then reads the file.
struct Descriptor {
  const char* name;
  int length;
  // Starts at 5 for the first column and grows by each length: 5 + 15 = 20, 20 + 30 = 50. Less 4
  // it is the column's offset in the record, whose byte 0 comes before the columns.
  std::uint32_t displacement;
};

// The columns of the table, as the importing programs expect them.
constexpr Descriptor kDescriptors[] = {
    {"TITEL", 15, 5}, {"NAME", 30, 20},      {"VORNAME", 30, 50},  {"STRASSE", 30, 80},  {"PLZ", 4, 110},
    {"ORT", 30, 114}, {"TELPRIV", 20, 144},  {"GEBOREN", 8, 164},  {"FIRMA", 30, 172},   {"BERUF", 30, 202},
    {"FAX", 30, 232}, {"TELBERUF", 20, 262}, {"BEMERK1", 40, 282}, {"BEMERK2", 40, 322},
};

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Goes from the highest byte down, so 2C 01 00 00 gives 300. The cast keeps bytes from 80 up
  // from being sign-extended where char is signed.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

RunOutcome ExportOn(TestMachine& m, const std::vector<AddressRecord>& records, int year = 2024, int month = 3,
                    int day = 15) {
  m.clock.Set(year, month, day);
  m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(records));
  return ExportViaMenu(m, "PRIVAT.QMD", DbaseKeys());
}

TEST(DbaseExport, HeaderOfTheSampleFile) {
  TestMachine m;
  ASSERT_TRUE(ExportOn(m, SampleAddresses()).waiting_for_key);
  const std::string file = ReadDosFile(m.files, "PRIVAT.DBF");
  // 481 is 32 bytes of main header, 14 descriptors of 32 and one closing byte. A record is one
  // byte plus 357 of columns.
  ASSERT_EQ(file.size(), 481u + 358u * 3u);
  // Version, 15 March 2024, 3 records, header 481 (0x01E1), record 358 (0x0166), 20 zeros.
  const std::string main_header = std::string("\x03\x18\x03\x0F\x03\x00\x00\x00\xE1\x01\x66\x01", 12) + Zeros(20);
  // The expected bytes are built with explicit lengths because they contain zeros, at which a
  // plain literal would end.
  EXPECT_EQ(file.substr(0, 32), main_header);
  // The first descriptor byte for byte.
  const std::string titel =
      std::string("TITEL", 5) + Zeros(6) + "C" + std::string("\x05\x00\x00\x00\x0F\x00\x00\x00\x01", 9) + Zeros(11);
  EXPECT_EQ(file.substr(32, 32), titel);
  for (std::size_t i = 0; i < std::size(kDescriptors); ++i) {
    const Descriptor& d = kDescriptors[i];
    const std::string desc = file.substr(32 + 32 * i, 32);
    SCOPED_TRACE(d.name);
    std::string name(d.name);
    // The name field is always 11 bytes, filled up with zeros.
    name.resize(11, '\0');
    EXPECT_EQ(desc.substr(0, 11), name);
    EXPECT_EQ(desc[11], 'C');
    EXPECT_EQ(Le32(desc, 12), d.displacement);
    EXPECT_EQ(static_cast<std::uint8_t>(desc[16]), d.length);
    EXPECT_EQ(desc[17], '\0');
    EXPECT_EQ(desc.substr(18, 2), Zeros(2));
    EXPECT_EQ(desc[20], '\x01');
    EXPECT_EQ(desc.substr(21), Zeros(11));
  }
  // Offset 480 is 32 + 14 * 32, directly behind the last descriptor.
  EXPECT_EQ(file[480], '\x0D');
}

TEST(DbaseExport, RecordsByteForByte) {
  TestMachine m;
  ASSERT_TRUE(ExportOn(m, SampleAddresses()).waiting_for_key);
  const std::string file = ReadDosFile(m.files, "PRIVAT.DBF");
  const std::string first = Zeros(1) + Pad("Dr. med.", 15) + Pad("Müller-Lüdenscheidt", 30) +
                            Pad("Hans-Joachim Friedrich", 30) + Pad("Königsallee 17, Hinterhaus", 30) + "4000" +
                            Pad("Düsseldorf-Oberkassel", 30) + Pad("0211/123456", 20) + "01.02.45" +
                            Pad("Schäfer & Söhne GmbH", 30) + Pad("Ingenieur", 30) + Pad("0211/654321", 30) +
                            Pad("0211/999", 20) + cp437("Kunde seit 1989, \"Express\" bitte!     XY") +
                            cp437("Zweite Bemerkung mit Überlänge: 38+2 =ZZ");
  const std::string blank = Zeros(1) + std::string(357, ' ');
  // Checks the expectation itself: a miscounted width above would otherwise look like a fault of
  // the export.
  ASSERT_EQ(first.size(), 358u);
  EXPECT_EQ(file.substr(481, 358), first);
  // An empty address still takes a full record, with blanks in every column.
  EXPECT_EQ(file.substr(481 + 358, 358), blank);
  // Every column of the third address is full; its PLZ holds two digits and the stored blanks.
  const std::string third = file.substr(481 + 2 * 358, 358);
  EXPECT_EQ(third[0], '\0');
  EXPECT_EQ(third.substr(106, 4), "12  ");  // PLZ: displacement 110 less 4
  EXPECT_EQ(third.substr(1, 15), "ABCDEFGHIJKLMNO");
  // "ß" is one byte in code page 437 but two in UTF-8, so the text fills its 30 bytes only after
  // the conversion.
  EXPECT_EQ(third.substr(16, 30), cp437("NNNNNNNNNNNNNNNNNNNNNNNNNNNNNß"));  // NAME: displacement 20 less 4
  // The last column: 322 less 4 is 318, and 40 more bytes reach the record's end at 358.
  EXPECT_EQ(third.substr(318, 40), "abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
}

TEST(DbaseExport, AnIndependentReaderSeesTheAddresses) {
  TestMachine m;
  ASSERT_TRUE(ExportOn(m, SampleAddresses()).waiting_for_key);
  const DbaseTable t = ReadDbaseTable(ReadDosFile(m.files, "PRIVAT.DBF"));
  // Stops here if the reader found problems, since the columns and rows below are indexed without
  // further checks.
  ASSERT_TRUE(t.problems.empty()) << ::testing::PrintToString(t.problems);
  ASSERT_EQ(t.columns.size(), 14u);
  ASSERT_EQ(t.rows.size(), 3u);
  for (std::size_t i = 0; i < 14; ++i) {
    EXPECT_EQ(t.columns[i].name, kDescriptors[i].name);
    EXPECT_EQ(t.columns[i].type, 'C');
  }
  const std::vector<AddressRecord> sample = SampleAddresses();
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_FALSE(t.deleted[r]);
    for (int n = 1; n <= kFieldCount; ++n)
      EXPECT_EQ(t.rows[r].at(FieldInfo(n).name), Utf8FromCp437(FullField(sample[r], n))) << r << " " << n;
  }
  // The filling blanks are part of the value: 19 characters and 11 blanks make the 30 of NAME.
  EXPECT_EQ(t.rows[0].at("NAME"), "Müller-Lüdenscheidt           ");
  EXPECT_EQ(t.rows[2].at("PLZ"), "12  ");
}

TEST(DbaseExport, EmptyAndLargeAddressFiles) {
  struct Case {
    int records;
    std::string count_bytes;
  };
  // 300 is 0x012C and needs the second byte of the count, which the three sample records leave at
  // zero.
  for (const Case& c : {Case{0, std::string(4, '\0')}, Case{300, std::string("\x2C\x01\x00\x00", 4)}}) {
    TestMachine m;
    ASSERT_TRUE(ExportOn(m, std::vector<AddressRecord>(c.records, SampleAddresses()[2])).waiting_for_key);
    const std::string file = ReadDosFile(m.files, "PRIVAT.DBF");
    // The exact size means that nothing follows the last record. Without records the file is the
    // 481 bytes of header; with 300 it is 107881 bytes, more than 16 bits can count.
    EXPECT_EQ(file.size(), 481u + 358u * c.records) << c.records;
    EXPECT_EQ(file.substr(4, 4), c.count_bytes) << c.records;
    const DbaseTable t = ReadDbaseTable(file);
    EXPECT_TRUE(t.problems.empty()) << c.records << ::testing::PrintToString(t.problems);
    EXPECT_EQ(t.rows.size(), static_cast<std::size_t>(c.records));
  }
}

TEST(DbaseExport, DateBytesFromTheClock) {
  struct Case {
    int year, month, day;
    int year_byte;
  };
  // The byte is the year less 1900 up to and including 2000, which gives 100, and the year less
  // 2000 in the later cases. So 1999 and 2099 both give 99.
  const Case cases[] = {
      {2024, 3, 15, 24}, {1995, 12, 31, 95}, {1999, 1, 1, 99}, {2000, 2, 29, 100}, {2001, 7, 4, 1}, {2099, 6, 1, 99},
  };
  for (const Case& c : cases) {
    TestMachine m;
    // No addresses are needed, as the date stands in bytes 1 to 3 of the header.
    ASSERT_TRUE(ExportOn(m, {}, c.year, c.month, c.day).waiting_for_key);
    const std::string file = ReadDosFile(m.files, "PRIVAT.DBF");
    EXPECT_EQ(file.substr(1, 3),
              std::string({static_cast<char>(c.year_byte), static_cast<char>(c.month), static_cast<char>(c.day)}))
        << c.year;
    // The function is also called directly, so a wrong byte in the file can be told from a wrong
    // calculation.
    EXPECT_EQ(DbaseYearByte(c.year), c.year_byte) << c.year;
  }
}

}  // namespace

}  // namespace brevanto
