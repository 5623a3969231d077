// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_line.h"

#include <algorithm>
#include <cctype>

namespace brevanto {

namespace {

// Joins the interpreter's arguments into one line, splits that line into name, parameters and
// switches, and checks the switches against an allowed set. Name and switches are stored in upper
// case, and the lookups compare exactly, so callers must pass capital letters.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool DosCommand::HasSwitch(std::string_view letter) const {
  return std::find(switches.begin(), switches.end(), letter) != switches.end();
}

DosCommand SplitCommandLine(std::string_view line) {
  DosCommand command;
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    bool is_switch = line[i] == '/';
    // The end starts past the current character, so every pass advances; a lone "/" gives an empty
    // switch, which UnknownSwitch reports.
    std::size_t end = i + 1;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '/') ++end;
    std::string word(line.substr(i, end - i));
    if (is_switch) command.switches.push_back(Upper(word.substr(1)));
    else words.push_back(std::move(word));
    i = end;
  }
  if (!words.empty()) {
    command.name = Upper(words.front());
    command.parameters.assign(words.begin() + 1, words.end());
  }
  return command;
}

std::optional<std::string> CommandLineFromArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string& first = arguments.front();
  if (first.size() < 2 || first[0] != '/' || (first[1] != 'C' && first[1] != 'c')) return std::nullopt;
  std::string line = first.substr(2);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    // No blank goes before the first text: "/C", "backup", "a:" gives "backup a:".
    if (!line.empty()) line += ' ';
    line += arguments[i];
  }
  return line;
}

std::optional<std::string> UnknownSwitch(const DosCommand& command, std::string_view allowed) {
  // The size test comes first: it guards s[0] against an empty switch and rejects "/SP" even where
  // S and P are both allowed.
  for (const std::string& s : command.switches)
    if (s.size() != 1 || allowed.find(s[0]) == std::string_view::npos) return s;
  return std::nullopt;
}

}  // namespace brevanto
