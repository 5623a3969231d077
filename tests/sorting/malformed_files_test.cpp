// SPDX-License-Identifier: GPL-3.0-or-later
// The sort of address files as another program or a damaged disk may leave
// them: it orders them as the same file with well-formed fields, the
// addresses themselves come through byte for byte, and an incomplete last
// record stays at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "shell/main_loop.h"
#include "support/malformed_addresses.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

using malformed::CanonicalAddressFile;

std::vector<std::string> WholeRecords(const std::string& bytes) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + kAddressRecordSize <= bytes.size(); at += kAddressRecordSize)
    records.push_back(bytes.substr(at, kAddressRecordSize));
  std::sort(records.begin(), records.end());
  return records;
}

// F6 in the main loop with the field picked; the file afterwards.
std::string SortedByF6(const std::string& bytes, int field) {
  TestMachine m;
  m.drive.WriteFile("A.QMD", bytes);
  m.state.file_name = "A.QMD";
  m.keys.Press("F6");
  for (int i = 1; i < field; ++i) m.keys.Press("Down");
  m.keys.Press("Return");
  const RunOutcome outcome = m.Run([&] {
    for (;;) MainLoopPass(m.platform, m.state);
  });
  EXPECT_TRUE(outcome.waiting_for_key) << outcome;
  for (const auto& name : m.drive.List()) EXPECT_NE(name, "SORT.DAT");
  return m.drive.ReadFile("A.QMD");
}

TEST(MalformedSortFiles, OrderedAsTheirWellFormedRecordsAndKeptByteForByte) {
  std::mt19937 rng(4711);
  for (int round = 0; round < 60; ++round) {
    const auto shape = malformed::RandomShape(rng, 12);
    const std::string raw = malformed::RandomAddressFile(rng, shape.records, shape.tail);
    const int field = 1 + malformed::Below(rng, 12);
    SCOPED_TRACE("round " + std::to_string(round) + ", records " + std::to_string(shape.records) + ", tail " +
                 std::to_string(shape.tail) + ", field " + std::to_string(field));
    const std::string sorted_raw = SortedByF6(raw, field);
    const std::string sorted_canonical = SortedByF6(CanonicalAddressFile(raw), field);
    EXPECT_EQ(CanonicalAddressFile(sorted_raw), sorted_canonical);
    EXPECT_EQ(WholeRecords(sorted_raw), WholeRecords(raw));
    // The bytes of an incomplete last record stay at the end, as they were.
    ASSERT_EQ(sorted_raw.size(), raw.size());
    const std::size_t whole = raw.size() - static_cast<std::size_t>(shape.tail);
    EXPECT_EQ(sorted_raw.substr(whole), raw.substr(whole));
    if (HasFailure()) return;
  }
}

}  // namespace

}  // namespace brevanto
