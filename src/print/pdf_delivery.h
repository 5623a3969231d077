// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// Where brevanto-print puts a finished PDF. Each returns an empty text on
// success and otherwise what went wrong, in German.

// Writes the PDF to the file, or to standard output for "-". A file is written
// in full beside its place under a fresh name (created exclusively) and then
// renamed over it, so an existing file (or a link of that name) is replaced
// whole, never written through, and a failed write leaves it as it was.
std::string DeliverToFile(const std::string& path, std::string_view pdf);

// Hands the PDF to lp on its standard input, with the options as lp's
// arguments (started directly, without a shell), and waits for lp: a failing
// exit status is a failure.
std::string DeliverToLp(const std::vector<std::string>& lp_options, std::string_view pdf);

// A text from outside (a file name, a word of the command line) as it may be
// shown on a terminal: control characters and broken UTF-8 become '?'.
std::string ShownSafely(std::string_view text);

}  // namespace brevanto
