// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

namespace brevanto {

// Where the command's standard output or standard error goes: the program's
// own (inherited), /dev/null, or a pipe that the caller reads.
enum class CommandOutput { kInherited, kDiscarded, kPiped };

// How a command is started by StartPipedCommand.
struct PipedCommandSetup {
  // The argument vector; the first word is a path, or a name looked up on PATH.
  std::vector<std::string> words;
  // "NAME=value" each; none: the program's own environment.
  std::optional<std::vector<std::string>> environment;
  CommandOutput output = CommandOutput::kInherited;
  CommandOutput errors = CommandOutput::kInherited;
  // The signals whose action goes back to the default in the command, where the
  // program ignores them for itself.
  std::vector<int> default_signals;
  // true: the command starts with no signal blocked; false: with the caller's mask.
  bool unblock_signals = false;
};

// The program's ends of a started command's pipes (all close-on-exec and
// blocking), and its process, for the caller to wait for.
struct PipedCommand {
  pid_t pid = -1;
  int input = -1;   // writes to its standard input
  int output = -1;  // reads its standard output, when piped; else -1
  int errors = -1;  // reads its standard error, when piped; else -1
};

// Starts the command directly (posix_spawnp with the words as the argument
// vector, never a shell), its standard input a pipe from the program. Of the
// pipes it gets only its own ends, as its standard descriptors: they are made
// close-on-exec and closed in the program once it started. (Other descriptors
// of the program reach it only where they are not close-on-exec.) Returns 0,
// or the errno of what failed (ENOENT for no words, a pipe, the start itself,
// /dev/null): then nothing is left open and `started` holds no process.
int StartPipedCommand(const PipedCommandSetup& setup, PipedCommand& started);

}  // namespace brevanto
