// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "command/command_io.h"
#include "command/command_line.h"
#include "platform/host_file_access.h"

namespace brevanto {

// The interpreter brevanto-command: "/C" and a DOS command line (arguments in
// UTF-8, as given after the program name). It knows BACKUP and RESTORE and
// works on the drives of fs (brevanto-command gives it the program's own
// BREVANTO_DRIVE_x map, and its locks stand against the program's); any
// other command is refused with a German message. Returns the exit code: the
// command's own, 0 for an empty line, 1 for an unknown command or a missing /C.
int RunInterpreter(const std::vector<std::string>& arguments, CommandFileSystem& fs, CommandIo& io);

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
int RunBackup(CommandFileSystem& fs, const DosCommand& command, CommandIo& io);

// RESTORE source target [/S] [/P]: brings back from the archive on the source
// drive's root (the one BACKUP writes) the files whose DOS names match the
// target's pattern and that were saved from the target's directory (with /S
// also from the directories below it), creating directories as needed. Each
// file is replaced only after its archived copy has been read whole and its
// checksum verified, through a work file renamed over it; a damaged archive
// harms nothing on the disk. An entry larger than a file may be (4 GiB - 1; an
// address file, "*.QMD", 2000 records of 371 bytes and a partial one) or than
// the space free where it goes is refused before anything is written, and one
// whose data runs past its declared size or that bound stops there. An entry
// whose name holds a control character (C0, DEL, C1), or whose directories
// make a DOS path of more than 64 characters, is refused. A restored file gets
// the permissions of a new file of the user (or keeps those of the file it
// replaces), read-only when its archived copy was: never a set-id bit, never
// write for others, whatever the archive says. Names from the archive are shown
// with their control characters made visible. With /P a file on the disk that differs from its
// archived copy, or is read-only, is replaced only when the user answers "J".
// Entries whose paths would lead outside the target directory (absolute, "..")
// are refused, as are paths through symbolic links. A file the restore would
// replace is held through fs (HoldFile) until its copy stands in its place: one
// another program has open is left as it is ("nicht zurückgeschrieben" with the
// sharing violation's text) and counts as left out.
// Returns a command_exit code: 1 when there is no archive or nothing matched,
// 2 when some files were refused, damaged in the archive or could not be
// written, 3 when interrupted, 4 for an archive that cannot be read on (its
// directory damaged) or a full disk.
int RunRestore(CommandFileSystem& fs, const DosCommand& command, CommandIo& io);

}  // namespace brevanto
