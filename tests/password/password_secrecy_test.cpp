// SPDX-License-Identifier: GPL-3.0-or-later
// What the user types as a password leaves no trace on the screen: not in the
// cells, and not in any snapshot slot a later command could restore.
#include <gtest/gtest.h>

#include <string>

#include "password_fixture.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

// The screen and every snapshot slot as text, slot by slot. Restores each slot
// into the console, so it is for the end of a test.
std::vector<std::string> ScreenAndSlots(TestMachine& m) {
  std::vector<std::string> screens{m.Screen()};
  for (int slot = 0; slot < kSnapshotSlots; ++slot) {
    m.console.RestoreScreen(SnapshotSlot{slot});
    screens.push_back(m.Screen());
  }
  return screens;
}

void ExpectNowhere(TestMachine& m, const std::vector<std::string>& secrets) {
  const std::vector<std::string> screens = ScreenAndSlots(m);
  for (std::size_t i = 0; i < screens.size(); ++i)
    for (const std::string& secret : secrets)
      EXPECT_EQ(screens[i].find(secret), std::string::npos)
          << secret << (i == 0 ? " on the screen" : " in slot " + std::to_string(i - 1));
}

// Each script ends while an entry waits for its Return, or after it: the typed
// text must be nowhere at either point.
TEST(PasswordSecrecy, TheLoginLeavesNoTypedTextBehind) {
  const std::vector<std::vector<std::string_view>> scripts = {
      {"Qz7Wx"},
      {"Kj5Vt", "Return", "Esc", "Qz7W"},
      {"Kj5Vt", "Return", "Esc", "Qz7Wx", "Return"},
  };
  for (const auto& script : scripts) {
    TestMachine m;
    m.drive.WriteFile(kPasswordFileName, DigestPasswordFile("Qz7Wx"));
    for (auto key : script) m.keys.Press(key);
    auto outcome = m.StartAtLogin();
    ASSERT_TRUE(outcome.waiting_for_key) << script.size() << ": " << outcome;
    SCOPED_TRACE(script.size());
    ExpectNowhere(m, {"Qz7W", "QZ7W", "Kj5Vt", "KJ5VT"});
  }
}

TEST(PasswordSecrecy, TheChangeLeavesNoTypedTextBehind) {
  const std::vector<std::vector<std::string_view>> scripts = {
      {"Pw3Ny"},
      {"Pw3Ny", "Return", "Pw3N"},
      {"Pw3Ny", "Return", "Pw3NY", "Return", "Esc", "Pw3N"},
      {"Pw3Ny", "Return", "Pw3NY", "Return", "Esc", "Pw3Ny", "Return", "Pw3Ny", "Return"},
  };
  for (const auto& script : scripts) {
    TestMachine m;
    m.keys.Press({"Alt+P", "Return"});
    for (auto key : script) m.keys.Press(key);
    auto outcome = m.Start();
    ASSERT_TRUE(outcome.waiting_for_key) << script.size() << ": " << outcome;
    SCOPED_TRACE(script.size());
    ExpectNowhere(m, {"Pw3N", "PW3N"});
  }
}

}  // namespace

}  // namespace brevanto
