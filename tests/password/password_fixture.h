// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "password/password_file.h"
#include "support/test_machine.h"
#include "text/cp437.h"

namespace brevanto {

// Password files for tests, as bytes: record 0 alone.

// The plain form of older files: length, the characters (UTF-8 here, CP437 in
// the file), the rest filled with bytes that mean nothing.
inline std::string PlainPasswordFile(std::string_view utf8) {
  std::string text = cp437(utf8);
  std::string bytes(kPasswordRecordSize, '\x5A');
  bytes[0] = static_cast<char>(text.size());
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

// The digest form the program writes, at the test machine's cost.
inline std::string DigestPasswordFile(std::string_view utf8) {
  PasswordRecord record = DigestRecordFor(cp437(utf8), DigestCost::Cheapest()).value();
  return std::string(record.begin(), record.end());
}

inline constexpr std::string_view kPasswordFileName = "BREVANTO.CFG";

// Whether the password file in the machine's drive takes the typed text (UTF-8).
inline bool FileTakes(const TestMachine& m, std::string_view typed_utf8, std::string_view name = kPasswordFileName) {
  std::string bytes = m.drive.ReadFile(name);
  if (bytes.size() < static_cast<std::size_t>(kPasswordRecordSize)) return false;
  PasswordRecord record{};
  std::copy_n(bytes.begin(), kPasswordRecordSize, record.begin());
  return RecordMatches(record, cp437(typed_utf8));
}

// A prompt erased as the commands erase it: written again in blue on blue, and
// `blanks` blanks in yellow on blue from column 28.
inline void ExpectPromptErased(const TestMachine& m, const std::string& prompt, int blanks) {
  EXPECT_EQ(m.Text(3, 21, static_cast<int>(prompt.size())), prompt);
  EXPECT_EQ(ForegroundAt(m.console, 3, 21), kBlue);
  EXPECT_EQ(BackgroundAt(m.console, 3, 21), kBlue);
  EXPECT_EQ(m.Text(28, 21, blanks), std::string(static_cast<std::size_t>(blanks), ' '));
  EXPECT_EQ(ForegroundAt(m.console, 28, 21), kYellow);
  EXPECT_EQ(ForegroundAt(m.console, 27 + blanks, 21), kYellow);
}

}  // namespace brevanto
