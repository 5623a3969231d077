#include "console/key_wait.h"

#include "console/console.h"

void WaitForKeyPress(Console& console) {
  // KeyWaiting only looks and waits a short moment per call, so this does not spin.
  while (!console.KeyWaiting()) {
  }
}
