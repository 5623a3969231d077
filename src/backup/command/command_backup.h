#pragma once
#include "backup/command/command_io.h"
#include "backup/command/command_line.h"
#include "platform/dos_file_system.h"

// The archive a backup writes on the root of its target drive.
inline constexpr const char* kBackupArchiveName = "BACKUP.ZIP";

// BACKUP source target [/S]: saves every file matching the source's pattern in
// its directory (with /S also in the subdirectories) into one archive on the
// root of the target drive, naming each file as it is saved, then a summary.
// The archive is written under a work name and replaces the previous backup
// only once it is complete and on the disk; a backup that fails (target full
// or not writable, interrupted) leaves the previous one as it was.
// Returns a command_exit code: 1 when nothing matched, 2 when a file could not
// be read and was left out, 3 when interrupted, 4 on an error.
int RunBackup(DosFileSystem& fs, const DosCommand& command, CommandIo& io);
