// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace brevanto {

// The German texts of brevanto-convert's --help and --version. The help text is
// written so that help2man can make the manual page of it: a usage line, a
// description, the options, the exit codes and examples.
std::string ConvertHelpText();
std::string ConvertVersionText();

}  // namespace brevanto
