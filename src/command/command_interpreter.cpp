// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_interpreter.h"

#include "command/command_line.h"
#include "command/command_messages.h"
#include "text/cp437.h"

namespace brevanto {

// Turns the arguments into one command line, splits it and hands over to the command, whose exit
// code passes through unchanged.
int RunInterpreter(const std::vector<std::string>& arguments, CommandFileSystem& fs, CommandIo& io) {
  std::optional<std::string> line = CommandLineFromArguments(arguments);
  if (!line) {
    io.Write("Aufruf: brevanto-command /C Befehl  (bekannte Befehle: BACKUP, RESTORE)\n");
    return command_exit::kNothingFound;
  }
  // DOS names are CP437 inside the file layer; the arguments arrive in UTF-8.
  DosCommand command = SplitCommandLine(cp437(*line));
  if (command.name.empty()) return command_exit::kDone;
  // The comparison is exact, so the name must come out of SplitCommandLine in capitals.
  if (command.name == "BACKUP") return RunBackup(fs, command, io);
  if (command.name == "RESTORE") return RunRestore(fs, command, io);
  io.Write("Befehl oder Dateiname nicht gefunden: " + ShownPath(command.name) +
           " (bekannt sind nur BACKUP und RESTORE)\n");
  // The same code as for a missing /C or a backup that matched nothing; only the message tells
  // them apart.
  return command_exit::kNothingFound;
}

}  // namespace brevanto
