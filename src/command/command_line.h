// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// A DOS command line as the interpreter splits it: the command name, its
// parameters, and its switches. Words are separated by blanks and tabs; a "/"
// starts a switch wherever it stands, so "a:/s" is the parameter "a:" and the
// switch S, and "/s/p" the switches S and P.
struct DosCommand {
  std::string name;                     // upper case ("BACKUP"); empty for an empty line
  std::vector<std::string> parameters;  // as typed
  std::vector<std::string> switches;    // upper case, without the "/" ("S", "P")

  bool HasSwitch(std::string_view letter) const;
};

DosCommand SplitCommandLine(std::string_view line);

// The command line of the interpreter's arguments (after the program name):
// the first is "/C" or "/c", alone or with the line glued to it ("/Cbackup"),
// and the line is the rest joined by blanks. nullopt without "/C".
std::optional<std::string> CommandLineFromArguments(const std::vector<std::string>& arguments);

// The first switch not among `allowed` ("SP"), or nullopt when all are known.
std::optional<std::string> UnknownSwitch(const DosCommand& command, std::string_view allowed);

}  // namespace brevanto
