// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace brevanto {

// What every program of the package answers before it touches the terminal or a
// file: --help (its German usage text on standard output) and --version (name
// and version), and a German refusal of an unknown option that starts with "--".
struct ProgramOptions {
  std::string_view name;   // "brevanto-setup"
  std::string_view usage;  // the whole --help text, ending in a line end
  // The program's own long options (they are its business, not refused here).
  std::vector<std::string_view> own_options;
  // Own options after which the remaining arguments belong to someone else
  // (brevanto-print's --lp hands them to lp): nothing behind one is looked at.
  std::vector<std::string_view> pass_on_options;
};

// Looks at the leading arguments that start with "--" (the scan ends at the
// first one that does not, or at a pass-on option). Returns the exit code when
// the program must end at once: 0 after --help or --version, 2 after an unknown
// "--" option (the message names it and points to --help). nullopt: go on.
std::optional<int> AnswerStandardOptions(int argc, char** argv, const ProgramOptions& program);

// "1.1": the package version the programs report.
std::string_view PackageVersion();

}  // namespace brevanto
