#pragma once
#include <string>
#include <vector>

#include "backup/command/command_io.h"
#include "platform/dos_file_system.h"

// The interpreter brevanto-command: "/C" and a DOS command line (arguments in
// UTF-8, as given after the program name). It knows BACKUP and RESTORE and
// works on the drives of fs (brevanto-command gives it the program's own
// BREVANTO_DRIVE_x map, and its locks stand against the program's); any
// other command is refused with a German message. Returns the exit code: the
// command's own, 0 for an empty line, 1 for an unknown command or a missing /C.
int RunInterpreter(const std::vector<std::string>& arguments, DosFileSystem& fs, CommandIo& io);
