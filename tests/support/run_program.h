// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// What a program run by RunProgram did.
struct ProgramRun {
  int exit_code = -1;  // 128 + the signal that ended it; -1 when it could not be started
  std::string out, err;
};

// Runs a program directly, never through a shell: words[0] is its path, or a
// name looked up on PATH when it has no slash. Standard input gets `input`,
// standard output and error are caught through pipes. Each "NAME=value" of
// `environment` replaces or adds that variable for the program.
ProgramRun RunProgram(const std::vector<std::string>& words, std::string_view input = {},
                      const std::vector<std::string>& environment = {});

// Whether a program of that name is on PATH (or, for a path, can be run).
bool ProgramAvailable(const std::string& name);

}  // namespace brevanto
