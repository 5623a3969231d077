// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/program_options.h"
#include "print/page_setup.h"

namespace brevanto {

// The command line of brevanto-print:
//   brevanto-print [-o DATEI.pdf] [--paper a4|letter] [--margin MM[,MM,MM,MM]] [--labels COLSxROWS]
//                  [--lp [lp-Optionen ...]]
// Everything after --lp is handed to lp unchanged. At least one of -o and
// --lp is needed; "-o -" writes to standard output.
struct PrintOptions {
  enum class Action { kPrint, kHelp, kVersion };
  Action action = Action::kPrint;
  PageSetup setup;
  std::optional<std::string> output;           // -o
  std::optional<std::vector<std::string>> lp;  // --lp and the words after it
};

// The options, or the German reason why they are wrong (in `problem`).
struct ParsedOptions {
  PrintOptions options;
  std::string problem;  // empty when the command line is right
};
ParsedOptions ParsePrintOptions(const std::vector<std::string>& arguments);
// The same for a command line already read by PrintCommandLineRules.
ParsedOptions PrintOptionsOf(const CommandLine& line);

// The rules brevanto-print's command line is read by, with --help's text.
const CommandLineRules& PrintCommandLineRules();

// The German text of --help.
std::string PrintHelpText();

}  // namespace brevanto
