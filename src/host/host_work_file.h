// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>
#include <string>

namespace brevanto {

// Work files on the host: the files a rewrite puts its new contents into before
// they take the original's place. A work file is always a new file of the
// program's own; nothing that stands under its name is written through or
// taken over. Each function returns 0 or an errno.

// Marks an open work file as in use for as long as fd stays open (a write lock
// of its own open file description, which RemoveLeftoverWorkFile respects);
// best effort, a host without such locks leaves it unmarked.
void MarkWorkFileInUse(int fd);
// Takes the mark off again, just before the work file is locked for its move.
void UnmarkWorkFile(int fd);

// Removes what an interrupted rewrite left under a work file's name, so that
// a new one can be made there. Only a regular file goes, and
// only while no program holds it locked as its work file. Returns 0 when the
// name is free; EEXIST when something else stands there (a link, a directory,
// a pipe), which stays untouched; EBUSY when another program is writing that
// file or the entry changed under the check; else the errno of the failure.
int RemoveLeftoverWorkFile(const std::string& host_path);

// Makes a new hidden work file beside the host file `target` (mode 0600),
// exclusively, and opens it for reading and writing, marked as in use while it
// stays open; its name is the target's, cut where it would grow too long,
// after a dot, with a random tail. Work files of the same target that an
// interrupted run left behind are removed first.
int MakeWorkFile(const std::string& target, std::string& work_path, int& fd);

// The permission bits a new file of the user gets: 0666 less the umask, and
// never writable by others, whatever the umask allows.
mode_t NewFileMode();

}  // namespace brevanto
