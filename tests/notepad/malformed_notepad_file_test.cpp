// SPDX-License-Identifier: GPL-3.0-or-later
// notiz.blk of every size from nothing to more than its record, with odd
// length bytes and control bytes: the notepad shows each whole line as its
// characters up to its length and blanks, edits it, and writes a well-formed page.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "notepad/notepad.h"
#include "support/malformed_addresses.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

using malformed::Below;
using malformed::FieldByte;

constexpr std::size_t kStride = 51;

std::string RandomNotepadFile(std::mt19937& rng, std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(FieldByte(rng));
  for (std::size_t at = 0; at < size; at += kStride) {
    const int lengths[] = {0, 1, 49, 50, 50, 51, 255, Below(rng, 256)};
    bytes[at] = static_cast<char>(lengths[Below(rng, 8)]);
  }
  return bytes;
}

// The page the file holds, worked out here: each whole line its characters up
// to its length (at most 50) and blanks; the lines the file lacks blank.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines(20, std::string(50, ' '));
  for (std::size_t k = 0; k < 20 && (k + 1) * kStride <= bytes.size(); ++k) {
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(bytes[k * kStride]), 50);
    lines[k].replace(0, length, bytes.substr(k * kStride + 1, length));
  }
  return lines;
}

std::string PageFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += static_cast<char>(50) + line;
  return bytes;
}

struct Session {
  RunOutcome outcome;
  std::vector<std::string> shown;  // the 20 lines as the window showed them when it waited for a key, CP437
  std::string saved;
  std::string screen;  // the whole screen at the end, in UTF-8
};

Session OpenNotepadOn(TestMachine& m, const std::string& file, const std::vector<std::string>& keys) {
  m.drive.WriteFile("NOTIZ.BLK", file);
  for (const auto& key : keys) m.keys.Press(key);
  Session s;
  s.outcome = m.Run([&] { Notepad(m.platform, "C:\\"); });
  for (int k = 1; k <= 20; ++k) {
    std::string line;
    for (int column = 15; column < 65; ++column)
      line += static_cast<char>(m.display.cells()[static_cast<std::size_t>(CellOffset(column, k + 2))]);
    s.shown.push_back(line);
  }
  s.saved = m.drive.ReadFile("NOTIZ.BLK");
  s.screen = s.outcome.screen;
  return s;
}

Session OpenNotepad(const std::string& file, const std::vector<std::string>& keys) {
  TestMachine m;
  return OpenNotepadOn(m, file, keys);
}

TEST(MalformedNotepadFile, EverySizeShowsItsWholeLinesAndSavesAWellFormedPage) {
  std::mt19937 rng(1020);
  TestMachine m;
  for (std::size_t size = 0; size <= 1100; ++size) {
    const std::string file = RandomNotepadFile(rng, size);
    // What the window shows while it waits for a key.
    const Session open = OpenNotepadOn(m, file, {});
    ASSERT_TRUE(open.outcome.waiting_for_key) << "size " << size << open.outcome;
    EXPECT_EQ(open.shown, LinesOf(file)) << "size " << size;
    // What Esc writes, at the sizes around the end of each line (every write is flushed to disk).
    if (size % kStride <= 1 || size % kStride == kStride - 1 || size >= 1019) {
      const Session closed = OpenNotepadOn(m, file, {"Esc"});
      ASSERT_FALSE(closed.outcome.waiting_for_key) << "size " << size << closed.outcome;
      EXPECT_EQ(closed.saved, PageFile(LinesOf(file))) << "size " << size;
    }
    if (HasFailure()) return;
  }
}

TEST(MalformedNotepadFile, EditingADamagedPageIsEditingItsWellFormedPage) {
  static const std::vector<std::string> kKeys = {"Up",  "Down",      "Return", "Left", "Right", "Home", "End", "Del",
                                                 "Ins", "Backspace", "x",      "Ä",    " ",     "PgDn", "PgUp"};
  std::mt19937 rng(51);
  for (int round = 0; round < 80; ++round) {
    const auto size = static_cast<std::size_t>(Below(rng, 1101));
    const std::string file = RandomNotepadFile(rng, size);
    std::vector<std::string> keys;
    for (int k = Below(rng, 60); k > 0; --k)
      keys.push_back(kKeys[static_cast<std::size_t>(Below(rng, static_cast<int>(kKeys.size())))]);
    keys.push_back("Esc");
    SCOPED_TRACE("round " + std::to_string(round) + ", size " + std::to_string(size));
    const Session from_file = OpenNotepad(file, keys);
    const Session from_page = OpenNotepad(PageFile(LinesOf(file)), keys);
    EXPECT_EQ(from_file.outcome.waiting_for_key, from_page.outcome.waiting_for_key);
    EXPECT_EQ(from_file.screen, from_page.screen);
    EXPECT_EQ(from_file.saved, from_page.saved);
    if (!from_file.outcome.waiting_for_key) {
      EXPECT_EQ(from_file.saved.size(), 1020u);
    }
    if (HasFailure()) return;
  }
}

}  // namespace

}  // namespace brevanto
