#pragma once
#include "backup/command/command_io.h"
#include "backup/command/command_line.h"
#include "platform/dos_file_system.h"

// RESTORE source target [/S] [/P]: brings back from the archive on the source
// drive's root (the one BACKUP writes) the files whose DOS names match the
// target's pattern and that were saved from the target's directory (with /S
// also from the directories below it), creating directories as needed. Each
// file is replaced only after its archived copy has been read whole and its
// checksum verified, through a work file renamed over it; a damaged archive
// harms nothing on the disk. An entry larger than a file may be (4 GiB - 1) or
// than the space free where it goes is refused before anything is written, and
// one whose data runs past its declared size stops there. A restored file gets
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
// 2 when some files were refused or could not be written, 3 when interrupted,
// 4 for a damaged archive or a full disk.
int RunRestore(DosFileSystem& fs, const DosCommand& command, CommandIo& io);
