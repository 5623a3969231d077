// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace brevanto {

// Input that cannot be read as its format: the line where it goes wrong (0 when
// no line can be named) and a German message that names it.
struct ImportError {
  int line = 0;
  std::string message;
};

}  // namespace brevanto
