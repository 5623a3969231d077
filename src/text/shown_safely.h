// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace brevanto {

// A text from outside (a file name, a word of the command line) as it may be
// shown on a terminal: control characters (C1 ones included) and broken UTF-8
// become '?'.
std::string ShownSafely(std::string_view text);

// The length of the UTF-8 character at the start of the text when it is a
// proper, printable one (no control character, C1 ones included); 0 otherwise.
std::size_t PrintableCharacterLength(std::string_view text);

}  // namespace brevanto
