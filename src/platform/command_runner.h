// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace brevanto {

class Console;

// The command interpreter: the program that runs one command line given with
// "/C", the way DOS runs COMMAND.COM for BACKUP and RESTORE.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs the interpreter with "/C" and command_line (CP437) and returns once it
  // has ended. While it runs it owns the screen and the keyboard: what it prints
  // appears on the console from the cursor on, scrolling as the console does, and
  // the keys typed meanwhile go to it. Returns 0 when it was started, whatever
  // became of the command itself, and the DOS error code (dos_error.h) when it
  // could not be started.
  virtual int Run(Console& console, std::string_view command_line) = 0;
};

}  // namespace brevanto
