// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/fakes.h"

namespace brevanto {

namespace {

// Checks how key names in a script turn into the bytes a PC keyboard delivers, and how a script
// refuses bad names or runs out. Script presses one name on fresh fakes and drains the bytes until
// none are left, so the cases share no state.
std::vector<std::uint8_t> Script(std::string_view name) {
  FakeClock clock;
  ScriptedKeys keys(clock);
  keys.Press(name);
  std::vector<std::uint8_t> bytes;
  while (!keys.Empty()) bytes.push_back(keys.ReadByte());
  return bytes;
}

TEST(ScriptedKeys, KeyNamesGiveTheirPcBytes) {
  // Function keys and Alt combinations give a 0 followed by a second byte, as in 0, 45 for Alt+X;
  // plain text gives one byte per character.
  const std::pair<std::string_view, std::vector<std::uint8_t>> cases[] = {
      {"Esc", {27}},
      {"Return", {13}},
      {"Enter", {13}},
      {"Backspace", {8}},
      {"F1", {0, 59}},
      {"F10", {0, 68}},
      {"Shift+F3", {0, 86}},
      {"Shift+F4", {0, 87}},
      {"Alt+X", {0, 45}},
      {"alt+q", {0, 16}},
      {"Alt+]", {0, 27}},
      {"PgDn", {0, 81}},
      {"PgDown", {0, 81}},
      {"Ctrl+PgUp", {0, 132}},
      {"Ctrl+PgDown", {0, 118}},
      {"Ctrl+C", {3}},
      {"Meier", {'M', 'e', 'i', 'e', 'r'}},
      {"ä", {132}},
  };
  for (const auto& [name, bytes] : cases) EXPECT_EQ(Script(name), bytes) << name;
}

TEST(ScriptedKeys, AMisspeltKeyNameIsRefusedInsteadOfTyped) {
  for (std::string_view name : {"F11", "F0", "Alt+1", "Ctrl+Home", "Shift+F9", "alt+ä"})
    EXPECT_THROW(Script(name), std::invalid_argument) << name;
}

// TestMachine::Run relies on this exception to end a run that waits for a key.
TEST(ScriptedKeys, AnEmptyScriptNeverWaits) {
  FakeClock clock;
  ScriptedKeys keys(clock);
  EXPECT_THROW(keys.ReadByte(), KeysExhausted);
  EXPECT_THROW(keys.ByteWaiting(50), KeysExhausted);
}

}  // namespace

}  // namespace brevanto
