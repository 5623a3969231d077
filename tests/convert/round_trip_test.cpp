// SPDX-License-Identifier: GPL-3.0-or-later
// An address file through every contact format and back gives the same bytes,
// over 2000 varied addresses: umlauts, ß, glyphs of the control range, every
// field full, empty fields, commas, quotes, semicolons, backslashes, and
// GEBOREN as dates, dates without a year and texts that are no date.
#include <gtest/gtest.h>

#include <random>

#include "convert/convert_fixture.h"

namespace brevanto {

namespace {

using namespace convert_test;

// Addresses are written to a file, exported to a contact format, imported into a second file and
// compared with the first byte for byte. One test does this with many generated addresses, the
// other with a few chosen ones whose remarks and GEBOREN texts resemble the lines the export
// itself writes. Each format starts again from the same original, so a loss in one does not carry
// over to the next. Field by field comparison serves to name what differs; the comparison of the
// whole files has the last word.
std::vector<AddressRecord> VariedAddresses(int count) {
  // The blank stands twice and so comes up more often, also at the ends of fields. "\\n" is a
  // backslash and the letter n, which must not come back as a line break.
  static const std::vector<std::string> pieces = {
      "a",  "b",  "M", "z", "0", "7", " ", " ", "ä", "ö", "ü", "Ä", "Ö", "Ü",   "ß",      ",",      ";",
      "\"", "\\", ":", "'", "é", "-", ".", "/", "&", "☺", "░", "½", "=", "\\n", "Straße", "Müller", "Dr."};
  // 29.02.00 exists in 2000 but not in 1900, and the last text holds separators and the escape
  // character of vCards.
  static const std::vector<std::string> dates = {"15.03.90", "29.02.00", "31.12.99", "01.01.26", "26.12.26",
                                                 "15.03.",   "unbek.",   "ca.1950",  "1.1.1990", "",
                                                 "  .  .",   "07.07.07", "3;4,5\\6"};
  // A fixed seed, and remainders instead of the library's distributions, whose results may vary:
  // every run tests the same addresses.
  std::mt19937 random(20261225);
  std::vector<AddressRecord> records;
  for (int k = 0; k < count; ++k) {
    AddressRecord record = MakeBlankRecord();
    for (int n = 1; n <= kFieldCount; ++n) {
      if (n == kGeboren) {
        SetField(record, n, cp437(dates[random() % dates.size()]));
        continue;
      }
      const int capacity = FieldInfo(n).capacity;
      // A quarter of the fields is empty and a quarter full; the rest get any length from 0 to the
      // capacity, both included.
      const int choice = static_cast<int>(random() % 4);
      const int length = choice == 0 ? 0 : choice == 1 ? capacity : static_cast<int>(random() % (capacity + 1));
      std::string text;
      while (static_cast<int>(text.size()) < length) text += cp437(pieces[random() % pieces.size()]);
      // The last piece may reach past the length. The text is already CP437, one byte per
      // character, so the cut never splits one: "Müller" cut to 4 is "Müll".
      text.resize(static_cast<std::size_t>(length));
      SetField(record, n, text);
    }
    records.push_back(record);
  }
  return records;
}

TEST(RoundTrip, TwoThousandAddressesThroughEachFormatComeBackByteForByte) {
  TempDrive drive;
  const std::string original = address_files::FileBytes(VariedAddresses(2000));
  drive.WriteFile("PRIVAT.QMD", original);
  for (const char* format : {"vcard3", "vcard4", "google", "outlook"}) {
    const std::string exported = drive.HostPath(std::string("export.") + format);
    const ConvertRun out = Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", format, "-o", exported});
    ASSERT_EQ(out.code, kConvertDone) << format << "\n" << out.errors;
    // Every format imports into the same file, so --replace is needed from the second one on.
    const ConvertRun in = Convert({"import", exported, drive.HostPath("ZURUECK.QMD"), "--replace"});
    EXPECT_EQ(in.code, kConvertDone) << format << "\n" << in.errors.substr(0, 2000);
    const std::string back = drive.ReadFile("ZURUECK.QMD");
    // Must hold before the records are compared by index, or b could be shorter than a.
    ASSERT_EQ(back.size(), original.size()) << format;
    const auto a = address_files::RecordsOf(original);
    const auto b = address_files::RecordsOf(back);
    int differing = 0;
    // Stops after five differing addresses, so that a general fault does not flood the output.
    for (std::size_t i = 0; i < a.size() && differing < 5; ++i) {
      if (a[i].bytes == b[i].bytes) continue;
      ++differing;
      std::string fields;
      for (int n = 1; n <= kFieldCount; ++n) {
        // Only gathers the text of the message; a difference outside the fields would leave it
        // empty, but the address is still reported.
        if (FullField(a[i], n) == FullField(b[i], n)) continue;
        fields += std::string(FieldInfo(n).name) + ": \"" + Utf8FromCp437(FullField(a[i], n)) + "\" came back as \"" +
                  Utf8FromCp437(FullField(b[i], n)) + "\"\n";
      }
      ADD_FAILURE() << format << ": address " << i + 1 << " differs\n" << fields;
    }
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both files in full.
    EXPECT_TRUE(back == original) << format;
  }
}

TEST(RoundTrip, EmailMobileAndGeborenLinesComeBackInEveryFormat) {
  TempDrive drive;
  // Among the cases are a label in the second remark only, two mobile numbers whose order must
  // hold, and "E-Mail: kein Name", which begins like an address line but has no address.
  const std::vector<AddressRecord> records = {
      Address({{kName, "Roth"}, {kBemerk1, "E-Mail: lena@example.org"}}),
      Address({{kName, "Kühn"}, {kBemerk1, "Kundin"}, {kBemerk2, "E-Mail (Arbeit): ida@example.org"}}),
      Address({{kName, "Jäger"}, {kBemerk1, "Mobil: 0171 1234567"}, {kBemerk2, "Mobil: +49 172 7654321"}}),
      Address({{kName, "Groß"}, {kBemerk1, "E-Mail: a@b.de"}, {kBemerk2, "Mobil: 0171 1"}}),
      // A remark that begins "Geboren:" beside a date, and one that reads as the marker.
      Address({{kName, "Bach"}, {kGeboren, "28.08.49"}, {kBemerk1, "Geboren: 1749!"}}),
      Address({{kName, "Lenz"}, {kGeboren, "unbek."}, {kBemerk2, "X-BREVANTO-GEBOREN: 1.1.80"}}),
      Address({{kName, "Horn"}, {kBemerk1, "X-BREVANTO-GEBOREN:"}}),
      Address({{kName, "Wolf"}, {kGeboren, "1.1.1990"}, {kBemerk1, "E-Mail: kein Name"}}),
  };
  const std::string original = address_files::FileBytes(records);
  drive.WriteFile("PRIVAT.QMD", original);
  for (const char* format : {"vcard3", "vcard4", "google", "outlook"}) {
    const std::string exported = drive.HostPath(std::string("export.") + format);
    ASSERT_EQ(Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", format, "-o", exported}).code, kConvertDone);
    const ConvertRun in = Convert({"import", exported, drive.HostPath("ZURUECK.QMD"), "--replace"});
    EXPECT_EQ(in.code, kConvertDone) << format << "\n" << in.errors;
    const auto back = address_files::RecordsOf(drive.ReadFile("ZURUECK.QMD"));
    // Keeps the index below within both lists.
    ASSERT_EQ(back.size(), records.size()) << format;
    for (std::size_t i = 0; i < records.size(); ++i)
      EXPECT_EQ(FilledFields(back[i]), FilledFields(records[i])) << format << ", address " << i + 1;
    // Covers what the filled fields do not show, such as the bytes around them.
    EXPECT_TRUE(drive.ReadFile("ZURUECK.QMD") == original) << format;
  }
}

}  // namespace

}  // namespace brevanto
