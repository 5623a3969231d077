// The three exports of address files as another program or a damaged disk may
// leave them: each writes what it writes for the same file with well-formed
// fields, so no byte behind a field's length and no incomplete record gets out.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "export/export_fixture.h"
#include "support/malformed_addresses.h"

namespace {

using namespace export_test;

struct Format {
  const char* name;
  std::vector<std::string_view> keys;
  const char* written;
};

std::string Exported(const std::string& bytes, const Format& format) {
  TestMachine m;
  m.drive.WriteFile("A.QMD", bytes);
  const RunOutcome outcome = ExportViaMenu(m, "A.QMD", format.keys);
  EXPECT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.drive.ReadFile("A.QMD"), bytes);  // the address file is only read
  return ReadDosFile(m.files, format.written);
}

TEST(MalformedExportFiles, EveryFormatWritesWhatItWritesForTheWellFormedFile) {
  const Format formats[] = {
      {"dBASE", DbaseKeys(), "C:\\A.DBF"},
      {"Textomat", TextomatKeys(), "C:\\A.DAT"},
      {"TextMaker", TextMakerKeys(), "C:\\A.TM"},
  };
  std::mt19937 rng(1989);
  for (int round = 0; round < 40; ++round) {
    const auto shape = malformed::RandomShape(rng, 6);
    const std::string raw = malformed::RandomAddressFile(rng, shape.records, shape.tail);
    const std::string canonical = malformed::CanonicalAddressFile(raw);
    for (const Format& format : formats) {
      SCOPED_TRACE(std::string(format.name) + ", round " + std::to_string(round) + ", records " +
                   std::to_string(shape.records) + ", tail " + std::to_string(shape.tail));
      const std::string from_raw = Exported(raw, format);
      EXPECT_NE(from_raw, "<missing>");
      EXPECT_EQ(from_raw, Exported(canonical, format));
    }
    if (HasFailure()) return;
  }
}

}  // namespace
