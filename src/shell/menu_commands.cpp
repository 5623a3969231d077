// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_commands.h"

#include <optional>
#include <string>

#include "addresses/address_editor.h"
#include "addresses/append_address.h"
#include "addresses/new_address_file.h"
#include "backup/floppy_backup.h"
#include "console/console.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "export/export_choice.h"
#include "filemanager/fastcopy.h"
#include "filemanager/file_manager.h"
#include "help/help_window.h"
#include "password/change_date.h"
#include "password/change_password.h"
#include "platform/dos_file_system.h"
#include "printing/list_print.h"
#include "printing/whole_file_print.h"
#include "records/record_scan.h"
#include "screens/orderly_exit.h"
#include "shell/open_check.h"
#include "sorting/sort_address_file.h"
#include "text/cp437.h"

namespace brevanto::menu_command {

namespace {

// After the editor or appending: the working record is blank again and shown so.
void BlankWorkingRecord(Platform& platform, ProgramState& state) {
  BlankRecord(state.working_record);
  ShowRecordFields(platform.console, state.working_record);
}

// The path a name chosen in the current directory is opened under: the current
// directory, a backslash and the name. A name typed with its own drive or root
// ("A:\\NEU", "\\DATEN\\NEU") names its own place.
std::string FullPathOf(DosFileSystem& files, const std::string& name) {
  const bool own_place = (name.size() >= 2 && name[1] == ':') || (!name.empty() && name[0] == '\\');
  std::string full;
  if (own_place && files.FullPath(name, full) == 0) return full;
  full = files.CurrentDirectory();
  if (full.empty() || full.back() != '\\') full += '\\';
  return full + name;
}

// The address file of that name becomes the loaded one, opened once and
// edited; when it does not open, the editor's own refusal.
void EditNamedFile(Platform& platform, ProgramState& state, const std::string& name) {
  state.file_name = name;
  state.full_path = FullPathOf(platform.files, name);
  state.address_file.Bind(state.full_path);
  if (!OpenAddressFileFor(platform, state, message::kNoFileChosen)) return;
  EditAddressFile(platform, state);
  BlankWorkingRecord(platform, state);
}

}  // namespace

// The file manager picks an address file; it is opened under the current
// directory and the name exactly as listed.
void OpenFile(Platform& platform, ProgramState& state) {
  std::string chosen;
  if (FileManager(platform, chosen, FileManagerMode::kLaden) == FileManagerResult::kEsc) return;
  EditNamedFile(platform, state, chosen);
}

void NewFile(Platform& platform, ProgramState& state) {
  const std::optional<std::string> name = AskNewAddressFile(platform);
  if (name) EditNamedFile(platform, state, *name);
}

// The name a Return puts into the file manager's text is not the file name.
void ManageFiles(Platform& platform, ProgramState&) {
  std::string ignored;
  FileManager(platform, ignored, FileManagerMode::kDateien);
}

void Backup(Platform& platform, ProgramState&) { BackupToFloppy(platform); }

void Restore(Platform& platform, ProgramState&) { RestoreFromFloppy(platform); }

void EditFile(Platform& platform, ProgramState& state) {
  EditAddressFile(platform, state);
  BlankWorkingRecord(platform, state);
}

void AppendToFile(Platform& platform, ProgramState& state) {
  const AppendOutcome appended =
      AppendAddress(platform, state.address_file, state.working_record, state.record_position, state.file_name);
  if (appended == AppendOutcome::kWritten) EditAddressFile(platform, state);
  BlankWorkingRecord(platform, state);
}

void SortFile(Platform& platform, ProgramState& state) {
  if (!FileLoadedOrTell(platform, state)) return;
  InfoBox(platform.console, cp437("   Datei sortieren   "));
  AddressFile file(platform.files);
  file.Bind(state.file_name);
  if (!OpenOrTell(platform, file, message::kFileError)) return;
  // The sort works on this open file: held open, it keeps other programs away
  // from the choice of the field to the sorted file in its place.
  SortAddressFile(platform, file, state.file_name);
}

// The copy reads the file by its path while it stays open, and so held.
void Fastcopy(Platform& platform, ProgramState& state) { FastCopy(platform, state.file_name, state.full_path); }

void ExportFile(Platform& platform, ProgramState& state) {
  InfoBox(platform.console, cp437(message::kPleaseWait));
  ExportChoice(platform, state.address_file, state.file_name);
}

void PrintList(Platform& platform, ProgramState& state) {
  InfoBox(platform.console, cp437("     Listendruck     "));
  ListPrint(platform, state.address_file, state.file_name, state.printer_kind);
}

void PrintNormally(Platform& platform, ProgramState& state) {
  NormalPrint(platform, state.address_file, state.file_name, state.printer_kind);
}

void PrintLabels(Platform& platform, ProgramState& state) {
  LabelPrint(platform, state.address_file, state.file_name, state.printer_kind);
}

void ChangePassword(Platform& platform, ProgramState& state) { brevanto::ChangePassword(platform, state); }

void ShowChangeDate(Platform& platform, ProgramState& state) {
  brevanto::ShowChangeDate(platform, state.password_file_path);
}

void EndProgram(Platform& platform, ProgramState& state) { OrderlyExit(platform, state); }

void Help(Platform& platform, ProgramState&) { ShowHelp(platform, HelpCode::kMainMenu); }

}  // namespace brevanto::menu_command
