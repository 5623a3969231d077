// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include "console/console.h"
#include "support/fakes.h"
#include "support/screen.h"

namespace brevanto {

// A console on fakes, for tests of screens and dialogs that need nothing else.
struct ConsoleTest : ::testing::Test {
  FakeClock clock;
  ScriptedKeys keys{clock};
  HeadlessDisplay display;
  RecordingSound sound{clock};
  Console console{display, keys, clock, sound};
};

}  // namespace brevanto
