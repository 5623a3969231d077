// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brevanto {

class Clock;
class CommandRunner;
class Console;
class DosFileSystem;
class PrinterPort;

// The services the commands use, handed to every command with the main loop's
// state. Built by main on the real platform and by the test machine on fakes.
struct Platform {
  Console& console;
  Clock& clock;
  DosFileSystem& files;
  PrinterPort& printer;     // the first parallel port, opened once at start
  CommandRunner& commands;  // the command interpreter (COMSPEC) for BACKUP and RESTORE
};

}  // namespace brevanto
