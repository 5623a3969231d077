// SPDX-License-Identifier: GPL-3.0-or-later
// The three exports of address files as another program or a damaged disk may
// leave them. dBASE and Textomat copy the characters of a field by position, so
// its length byte changes nothing they write; TextMaker writes the text a length
// byte counts (at most the capacity), so no byte behind it gets out. No format
// writes anything of an incomplete last record.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "export/export_fixture.h"
#include "support/malformed_addresses.h"

namespace brevanto {

namespace {

using namespace export_test;

// The whole records of a file, each changed only where a format must not look:
// the length bytes (for a format that copies by position), or the bytes behind
// the text a length byte counts, with a length above the capacity as the capacity.
enum class Reading { kByPosition, kByLengthByte };

std::string SameForTheFormat(const std::string& bytes, Reading reading, std::mt19937& rng) {
  std::string same = bytes.substr(0, bytes.size() / kAddressRecordSize * kAddressRecordSize);
  for (std::size_t at = 0; at < same.size(); at += kAddressRecordSize) {
    for (int n = 1; n <= kFieldCount; ++n) {
      const FieldLayout& f = FieldInfo(n);
      const std::size_t offset = at + static_cast<std::size_t>(f.offset);
      if (reading == Reading::kByPosition) {
        same[offset] = static_cast<char>(malformed::LengthByte(rng, f.capacity));
        continue;
      }
      const int length = std::min<int>(static_cast<std::uint8_t>(same[offset]), f.capacity);
      same[offset] = static_cast<char>(length);
      for (int i = length; i < f.capacity; ++i)
        same[offset + 1 + static_cast<std::size_t>(i)] = static_cast<char>(malformed::FieldByte(rng));
    }
  }
  return same;
}

struct Format {
  const char* name;
  std::vector<std::string_view> keys;
  const char* written;
  Reading reading;
};

std::string Exported(const std::string& bytes, const Format& format) {
  TestMachine m;
  m.drive.WriteFile("A.QMD", bytes);
  const RunOutcome outcome = ExportViaMenu(m, "A.QMD", format.keys);
  EXPECT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("A.QMD"), bytes);  // the address file is only read
  return ReadDosFile(m.files, format.written);
}

TEST(MalformedExportFiles, EachFormatReadsOnlyWhatItTakes) {
  const Format formats[] = {
      {"dBASE", DbaseKeys(), "C:\\A.DBF", Reading::kByPosition},
      {"Textomat", TextomatKeys(), "C:\\A.DAT", Reading::kByPosition},
      {"TextMaker", TextMakerKeys(), "C:\\A.TM", Reading::kByLengthByte},
  };
  std::mt19937 rng(1989);
  for (int round = 0; round < 40; ++round) {
    const auto shape = malformed::RandomShape(rng, 6);
    const std::string raw = malformed::RandomAddressFile(rng, shape.records, shape.tail);
    for (const Format& format : formats) {
      SCOPED_TRACE(std::string(format.name) + ", round " + std::to_string(round) + ", records " +
                   std::to_string(shape.records) + ", tail " + std::to_string(shape.tail));
      const std::string from_raw = Exported(raw, format);
      EXPECT_NE(from_raw, "<missing>");
      EXPECT_EQ(from_raw, Exported(SameForTheFormat(raw, format.reading, rng), format));
    }
    if (HasFailure()) return;
  }
}

}  // namespace

}  // namespace brevanto
