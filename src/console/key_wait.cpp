// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/key_wait.h"

#include "console/console.h"

namespace brevanto {

// Loops on KeyWaitingSoon until it returns true, reading no key byte itself.
void WaitForKeyPress(Console& console) {
  while (!console.KeyWaitingSoon()) {}
}

}  // namespace brevanto
