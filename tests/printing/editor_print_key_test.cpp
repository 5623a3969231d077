// SPDX-License-Identifier: GPL-3.0-or-later
// Alt+D in the address editor: the single-address print from where the user
// stands, with the editor's screen and address the same afterwards.
#include <gtest/gtest.h>

#include "printing/print_fixture.h"
#include "shell/dispatch.h"

namespace brevanto {

namespace {

using namespace print_test;

// Opens the file in the editor ("Datei editieren"), types the keys and stops
// where the editor waits for the next one.
RunOutcome EditWithKeys(TestMachine& m, const std::vector<std::string>& keys) {
  UseAddressFile(m, NumberedAddresses(3));
  for (const auto& key : keys) m.keys.Press(key);
  return m.Run([&] { DispatchCommand(m.platform, m.state, 2, 1); });
}

TEST(EditorPrintKey, AltDPrintsAndLeavesTheEditorAsItWas) {
  TestMachine untouched;
  ASSERT_TRUE(EditWithKeys(untouched, {"PgDn"}).waiting_for_key);
  const std::string editor_screen = untouched.Screen();
  ASSERT_NE(editor_screen.find("Name2"), std::string::npos) << editor_screen;

  struct Case {
    const char* name;
    std::vector<std::string> keys;
    bool prints;
  };
  const Case cases[] = {
      {"Esc in the box", {"PgDn", "Alt+D", "Esc"}, false},
      {"single label", {"PgDn", "Alt+D", "Return"}, true},
      // The job looks for a key before each of the three addresses and drops what it finds.
      {"whole file", {"PgDn", "Alt+D", "Space", "Return", "x", "x", "x"}, true},
  };
  for (const auto& c : cases) {
    TestMachine m;
    ASSERT_TRUE(EditWithKeys(m, c.keys).waiting_for_key) << c.name;
    EXPECT_EQ(m.Screen(), editor_screen) << c.name;
    EXPECT_EQ(m.console.CursorColumn(), untouched.console.CursorColumn()) << c.name;
    EXPECT_EQ(m.console.CursorRow(), untouched.console.CursorRow()) << c.name;
    EXPECT_EQ(m.printer.bytes().find("Name2 Vor2") != std::string::npos, c.prints) << c.name;
  }
}

TEST(EditorPrintKey, TheAddressOnScreenWithItsChangesIsPrinted) {
  TestMachine m;
  // Type into the blank title field, then print the address on the screen, not yet written back.
  auto outcome = EditWithKeys(m, {"Dr.", "Alt+D", "Down", "Down", "Space", "Return"});
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.printer.bytes().substr(0, kDc2.size() + 13), kDc2 + std::string(10, ' ') + "Dr.") << outcome;
  EXPECT_EQ(m.drive.ReadFile("ADR.QMD").substr(14, 4), std::string(1, '\x0f') + "   ");  // the file still has no title
}

}  // namespace

}  // namespace brevanto
