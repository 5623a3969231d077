// SPDX-License-Identifier: GPL-3.0-or-later
// Opens an exported table with Debian's python3-dbf, a reader that knows nothing
// of this program, and compares what it sees with the addresses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "export/export_fixture.h"
#include "support/run_program.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

using namespace export_test;

constexpr const char* kSystemPython = "/usr/bin/python3";

bool HaveDebianDbfReader() { return RunProgram({kSystemPython, "-c", "import dbf"}).exit_code == 0; }

// The reader's output lines for the table at a host path.
std::vector<std::string> ReadWithDbf(const std::string& host_path) {
  const std::string script = std::string(BREVANTO_TEST_SOURCE_DIR) + "/export/tools/read_dbf.py";
  const ProgramRun run = RunProgram({kSystemPython, script, host_path});
  std::vector<std::string> lines;
  std::istringstream in(run.out + run.err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A JSON list of strings as this test writes its expectation: the same form
// json.dumps(..., ensure_ascii=False) gives for plain texts.
std::string JsonList(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += '"';
    for (char c : texts[i]) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "]";
}

TEST(DbaseExport, DebiansDbfReaderSeesTheAddresses) {
  if (!HaveDebianDbfReader()) GTEST_SKIP() << "python3-dbf is not installed (scripts/install-deps installs it)";
  TestMachine m;
  m.drive.WriteFile("PRIVAT.QMD", AddressFileBytes(SampleAddresses()));
  ASSERT_TRUE(ExportViaMenu(m, "PRIVAT.QMD", DbaseKeys()).waiting_for_key);
  const std::vector<std::string> lines = ReadWithDbf(m.drive.HostPath("PRIVAT.DBF"));
  const std::vector<AddressRecord> sample = SampleAddresses();
  ASSERT_EQ(lines.size(), 1 + sample.size()) << ::testing::PrintToString(lines);
  std::vector<std::string> names;
  for (int n = 1; n <= kFieldCount; ++n) {
    std::string name = FieldInfo(n).name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  EXPECT_EQ(lines[0], JsonList(names));
  for (std::size_t r = 0; r < sample.size(); ++r) {
    std::vector<std::string> values;
    for (int n = 1; n <= kFieldCount; ++n) {
      values.push_back(Utf8FromCp437(FullField(sample[r], n)));
    }
    EXPECT_EQ(lines[1 + r], JsonList(values)) << "record " << r;
  }
}

}  // namespace

}  // namespace brevanto
