// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/process_words.h"

namespace brevanto {

// Builds null-terminated pointer arrays into the caller's strings, copying no text; no strings
// give just the null.
std::vector<char*> ExecPointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace brevanto
