#include "console/key_wait.h"

#include "console/console.h"

void WaitForKeyPress(Console& console) {
  while (!console.KeyWaitingSoon()) {
  }
}
