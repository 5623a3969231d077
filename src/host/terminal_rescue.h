// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <termios.h>

#include <string>

namespace brevanto {

// Puts the terminal back when the program ends without reaching its own
// restore: on SIGTERM, SIGHUP and SIGINT (then the process ends with exit code
// 128 + the signal number) and on std::terminate. Signal handlers can only do
// async-signal-safe work, so the rescue is prepared in advance: a byte string
// that resets the terminal and the terminal modes from before the program.
//
// One terminal at a time: Arm replaces any earlier arming.

// output_fd: where the reset bytes go and whose modes are set back to
// modes_before (taken before the terminal was set up). reset: the terminal's
// own reset sequences (attributes off, cursor on, keypad off, leave the
// alternate screen), with padding already expanded. on_signals: false leaves
// the signals to the program's own handlers; the rescue then only covers
// std::terminate.
void ArmTerminalRescue(int output_fd, const termios& modes_before, const std::string& reset, bool on_signals = true);

// Takes the handlers away again; the earlier ones come back.
void DisarmTerminalRescue();

}  // namespace brevanto
