// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_runner.h"

namespace brevanto {

// The command interpreter on Linux: a program started directly (never through a
// shell) with the arguments "/C" and the command line, in a pseudo-terminal. Its
// output goes onto the console through ChildOutputWriter, the keys typed while it
// runs go to it, and Run returns once it has ended (it is always reaped).
class PtyCommandRunner : public CommandRunner {
 public:
  explicit PtyCommandRunner(std::string program) : program_(std::move(program)) {}
  // The interpreter named by COMSPEC; when that is not set, brevanto-command
  // beside the running program.
  static std::unique_ptr<PtyCommandRunner> FromEnvironment();

  // Start failures map to DOS codes: a missing program 2, one that may not be
  // run 5, too little memory or no free terminal 8, a bad environment 10, a
  // file that is not a program 11.
  int Run(Console& console, std::string_view command_line) override;

  const std::string& program() const { return program_; }

 private:
  std::string program_;
};

// The interpreter's path: COMSPEC when set and not empty, otherwise
// "brevanto-command" in the directory of own_executable.
std::string InterpreterProgram(const char* comspec, const std::string& own_executable);

// The arguments after the program's name: "/C" and the command line (CP437)
// in UTF-8.
std::vector<std::string> InterpreterArguments(std::string_view command_line);

// The DOS error code of an errno from starting a program.
int StartErrorCode(int host_errno);

}  // namespace brevanto
