// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/platform.h"
#include "records/program_state.h"

namespace brevanto::menu_command {

// The commands of the main menu's items (shell/menu_table.cpp), each run to
// its end with the program's state. Those on the address file check first that
// it opens and skip the command when it does not, telling the user.

// "Dateien": the file manager picks an address file to edit; a new address
// file to edit; the file manager alone; backup and restore.
void OpenFile(Platform& platform, ProgramState& state);
void NewFile(Platform& platform, ProgramState& state);
void ManageFiles(Platform& platform, ProgramState& state);
void Backup(Platform& platform, ProgramState& state);
void Restore(Platform& platform, ProgramState& state);

// "Bearbeiten": edit, append to, sort, copy elsewhere and export the address file.
void EditFile(Platform& platform, ProgramState& state);
void AppendToFile(Platform& platform, ProgramState& state);
void SortFile(Platform& platform, ProgramState& state);
void Fastcopy(Platform& platform, ProgramState& state);
void ExportFile(Platform& platform, ProgramState& state);

// "Drucken": the list, every address in normal print, every address on labels.
void PrintList(Platform& platform, ProgramState& state);
void PrintNormally(Platform& platform, ProgramState& state);
void PrintLabels(Platform& platform, ProgramState& state);

// "Passwort": change it; show the date of its last change.
void ChangePassword(Platform& platform, ProgramState& state);
void ShowChangeDate(Platform& platform, ProgramState& state);

// "Quit": the orderly end; the help of the main menu.
void EndProgram(Platform& platform, ProgramState& state);
void Help(Platform& platform, ProgramState& state);

}  // namespace brevanto::menu_command
