// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "filemanager/file_manager_session.h"

namespace brevanto {

// The file manager's commands on the highlighted row or the current directory.
// Each returns how the file manager goes on; every failed file operation is
// shown with the DOS error report before the list is read again. Copy, rename
// and delete do nothing while the bar stands on the end row of the list.

// Alt+A: a new directory of the name typed (blanks removed; a path is allowed).
NextStep NewDirectoryCommand(FileManagerSession& s);
// Alt+C: the highlighted file copied to the name or path typed (nothing on a
// directory row).
NextStep CopyCommand(FileManagerSession& s);
// Alt+D: the drive of the letter typed (Return: A) becomes current in its own
// current directory, after its capacity was read; a drive without a disk or
// that does not exist is refused with the no-disk message.
NextStep DriveChangeCommand(FileManagerSession& s);
// Alt+U: the highlighted file or directory renamed or moved on its drive. An
// address file stays one: the new name gets the extension ".QMD".
NextStep RenameCommand(FileManagerSession& s);
// Alt+L: the highlighted file or directory deleted after one key: "N", "n" and
// Esc keep it, any other key deletes.
NextStep DeleteCommand(FileManagerSession& s);
// Shift+F1: the command menu "Hilfs-Auswahl", then the command chosen.
NextStep CommandMenuCommand(FileManagerSession& s);

// The new name of a renamed address file: the typed name with its extension
// (from the first dot of its last component) replaced by ".QMD".
std::string AddressFileName(std::string_view typed);

}  // namespace brevanto
