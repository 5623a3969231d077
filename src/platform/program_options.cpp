// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_options.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace brevanto {

#ifndef BREVANTO_VERSION
#error "BREVANTO_VERSION must be defined by the build"
#endif

namespace {

bool Contains(const std::vector<std::string_view>& options, std::string_view argument) {
  return std::find(options.begin(), options.end(), argument) != options.end();
}

}  // namespace

std::string_view PackageVersion() { return BREVANTO_VERSION; }

std::optional<int> AnswerStandardOptions(int argc, char** argv, const ProgramOptions& program) {
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument.substr(0, 2) != "--") break;
    if (argument == "--help") {
      std::fwrite(program.usage.data(), 1, program.usage.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argument == "--version") {
      std::printf("%.*s %.*s\n", static_cast<int>(program.name.size()), program.name.data(),
                  static_cast<int>(PackageVersion().size()), PackageVersion().data());
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (Contains(program.pass_on_options, argument)) break;
    // "--" alone ends the options, as everywhere; an option with a value
    // ("--to=vcard3") is known by its name.
    if (argument == "--") break;
    std::string_view option_name = argument.substr(0, argument.find('='));
    if (Contains(program.own_options, option_name)) continue;
    // The option as typed may hold any byte: only printable ASCII goes to the terminal.
    std::string shown;
    for (char c : option_name) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    std::fprintf(stderr, "%.*s: unbekannte Option %s\nHilfe: %.*s --help\n", static_cast<int>(program.name.size()),
                 program.name.data(), shown.c_str(), static_cast<int>(program.name.size()), program.name.data());
    return 2;
  }
  return std::nullopt;
}

}  // namespace brevanto
