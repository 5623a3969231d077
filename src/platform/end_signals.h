// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace brevanto {

// Requests from outside to end the program: the terminal hung up (SIGHUP), a
// termination (SIGTERM, SIGINT) or a quit (SIGQUIT). They never end the program
// on the spot: the console's key reads turn the first one into the program's
// own end (EndRequested), which writes back what the user typed and then ends
// with exit code 128 + the signal number.
class EndSignals {
 public:
  virtual ~EndSignals() = default;
  // The number of the first signal that asked the program to end, or 0 while
  // none has. Once set it stays: later signals do not replace it.
  virtual int Pending() = 0;
};

// Thrown by the console's key reads and key checks once an end signal has come
// (or the terminal's input is gone for good). The editor, appending and the
// notepad catch it on the way out to keep what the user typed, as their own
// ways out do, and pass it on; main restores the terminal without waiting for
// it and returns ExitCode(). Nothing on the way draws or asks anything.
struct EndRequested {
  explicit EndRequested(int signal) : signal_number(signal) {}
  int signal_number;
  // Empty, or one German line (UTF-8) for standard error: what the user typed
  // that could not be kept on the way out.
  std::string note;
  int ExitCode() const { return 128 + signal_number; }
};

}  // namespace brevanto
