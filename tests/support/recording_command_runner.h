// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_runner.h"

namespace brevanto {

// A command interpreter that runs nothing: it records each command line and
// prints a scripted text on the console, or fails to start with a given code.
class RecordingCommandRunner : public CommandRunner {
 public:
  // Records the line; when set to fail, returns the code and prints nothing;
  // otherwise prints the scripted output from the cursor on and returns 0.
  int Run(Console& console, std::string_view command_line) override;

  // The command lines of all runs so far (CP437), in order.
  const std::vector<std::string>& command_lines() const { return command_lines_; }
  // Text (UTF-8) each later run prints; "\n" starts a new line.
  void SetOutput(std::string_view utf8_text) { output_ = utf8_text; }
  // Later runs fail to start with this DOS error code (0: they start again).
  void FailToStart(int code) { start_error_ = code; }

 private:
  std::vector<std::string> command_lines_;
  std::string output_;
  int start_error_ = 0;
};

}  // namespace brevanto
