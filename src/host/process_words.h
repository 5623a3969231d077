// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace brevanto {

// The texts as an argv or envp array for exec or posix_spawn: a pointer to
// each one's characters and a null pointer at the end. Valid while the texts
// stay as they are.
std::vector<char*> ExecPointers(std::vector<std::string>& texts);

}  // namespace brevanto
