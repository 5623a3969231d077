// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/dispatch.h"

#include <array>
#include <optional>
#include <string>

#include "addresses/address_editor.h"
#include "addresses/append_address.h"
#include "addresses/new_address_file.h"
#include "backup/floppy_backup.h"
#include "console/console.h"
#include "console/dos_error_text.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "export/export_choice.h"
#include "filemanager/fastcopy.h"
#include "filemanager/file_manager.h"
#include "help/help_window.h"
#include "notepad/notepad.h"
#include "password/change_date.h"
#include "password/change_password.h"
#include "platform/dos_error.h"
#include "platform/dos_file_system.h"
#include "printing/list_print.h"
#include "printing/whole_file_print.h"
#include "records/record_scan.h"
#include "screens/orderly_exit.h"
#include "sorting/sort_address_file.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

using Command = void (*)(Platform&, ProgramState&);

constexpr std::string_view kNoFileLoaded = " Keine Datei geladen ";

// While a command works on the address file, the file is held (HoldFile), so
// that no other program opens it between the command's own closes and opens of
// it, nor in the moment its rewrite takes its place. A file another program
// has open gives the DOS error box with code 32, and the command is skipped.
bool HoldForCommand(Platform& platform, std::string_view path, std::unique_ptr<DosFile>& hold) {
  if (HoldFile(platform.files, path, hold) != dos::kSharingViolation) return true;
  ReportDosError(platform.console, dos::kSharingViolation);
  return false;
}

// Opens the address file (bound to the full path) before a command that needs
// it and holds it for the command; on failure tells the user and the command
// is skipped.
bool OpenCheck(Platform& platform, ProgramState& state, std::unique_ptr<DosFile>& hold) {
  if (state.file_name.empty()) {
    AlertAndWait(platform.console, cp437(kNoFileLoaded));
    return false;
  }
  const int code = state.address_file.Open();
  if (code == 0) return HoldForCommand(platform, state.address_file.Path(), hold);
  if (code == dos::kSharingViolation) ReportDosError(platform.console, code);
  else AlertAndWait(platform.console, cp437(message::kFileError));
  return false;
}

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

// Each row of the dispatch table, in menu order.

// The file manager picks an address file; the editor opens it under the
// current directory and the name exactly as listed.
void OpenAddressFile(Platform& platform, ProgramState& state) {
  std::string chosen;
  if (FileManager(platform, chosen, FileManagerMode::kLaden) == FileManagerResult::kEsc) return;
  state.file_name = chosen;
  state.full_path = FullPathOf(platform.files, state.file_name);
  state.address_file.Bind(state.full_path);
  std::unique_ptr<DosFile> hold;
  if (!HoldForCommand(platform, state.full_path, hold)) return;
  EditAddressFile(platform, state);
  BlankWorkingRecord(platform, state);
}

void NewAddressFile(Platform& platform, ProgramState& state) {
  const std::optional<std::string> name = AskNewAddressFile(platform);
  if (!name) return;
  state.file_name = *name;
  state.full_path = FullPathOf(platform.files, *name);
  state.address_file.Bind(state.full_path);
  std::unique_ptr<DosFile> hold;
  if (!HoldForCommand(platform, state.full_path, hold)) return;
  EditAddressFile(platform, state);
  BlankWorkingRecord(platform, state);
}

// The name a Return puts into the file manager's text is not the file name.
void ManageFiles(Platform& platform, ProgramState&) {
  std::string ignored;
  FileManager(platform, ignored, FileManagerMode::kDateien);
}

void Backup(Platform& platform, ProgramState&) { BackupToFloppy(platform); }

void Restore(Platform& platform, ProgramState&) { RestoreFromFloppy(platform); }

void EditFile(Platform& platform, ProgramState& state) {
  std::unique_ptr<DosFile> hold;
  if (!OpenCheck(platform, state, hold)) return;
  EditAddressFile(platform, state);
  BlankWorkingRecord(platform, state);
}

void AppendToFile(Platform& platform, ProgramState& state) {
  std::unique_ptr<DosFile> hold;
  if (!OpenCheck(platform, state, hold)) return;
  const AppendOutcome appended =
      AppendAddress(platform, state.address_file, state.working_record, state.record_position, state.file_name);
  if (appended == AppendOutcome::kWritten) EditAddressFile(platform, state);
  BlankWorkingRecord(platform, state);
}

void SortFile(Platform& platform, ProgramState& state) {
  if (state.file_name.empty()) {
    AlertAndWait(platform.console, cp437(kNoFileLoaded));
    return;
  }
  InfoBox(platform.console, cp437("   Datei sortieren   "));
  AddressFile file(platform.files);
  file.Bind(state.file_name);
  if (const int code = file.Open(); code != 0) {
    if (code == dos::kSharingViolation) ReportDosError(platform.console, code);
    else AlertAndWait(platform.console, cp437(message::kFileError));
    return;
  }
  // Not closed before the sort: held open, it keeps other programs away from
  // the choice of the field to the sorted file in its place.
  SortAddressFile(platform, state.file_name);
}

void Fastcopy(Platform& platform, ProgramState& state) {
  std::unique_ptr<DosFile> hold;
  if (!OpenCheck(platform, state, hold)) return;
  state.address_file.Close();
  FastCopy(platform, state.file_name, state.full_path);
}

void ExportFile(Platform& platform, ProgramState& state) {
  std::unique_ptr<DosFile> hold;
  if (!OpenCheck(platform, state, hold)) return;
  InfoBox(platform.console, cp437(message::kPleaseWait));
  ExportChoice(platform, state.address_file, state.file_name);
}

void PrintList(Platform& platform, ProgramState& state) {
  std::unique_ptr<DosFile> hold;
  if (!OpenCheck(platform, state, hold)) return;
  InfoBox(platform.console, cp437("     Listendruck     "));
  ListPrint(platform, state.address_file, state.file_name, state.printer_kind);
}

void PrintNormally(Platform& platform, ProgramState& state) {
  std::unique_ptr<DosFile> hold;
  if (!OpenCheck(platform, state, hold)) return;
  NormalPrint(platform, state.address_file, state.file_name, state.printer_kind);
}

void PrintLabels(Platform& platform, ProgramState& state) {
  std::unique_ptr<DosFile> hold;
  if (!OpenCheck(platform, state, hold)) return;
  LabelPrint(platform, state.address_file, state.file_name, state.printer_kind);
}

void ChangePasswordCommand(Platform& platform, ProgramState& state) { ChangePassword(platform, state); }

void ShowChangeDateCommand(Platform& platform, ProgramState& state) {
  ShowChangeDate(platform, state.password_file_path);
}

void EndProgram(Platform& platform, ProgramState& state) { OrderlyExit(platform, state); }

void Help(Platform& platform, ProgramState& state) { ShowHelpPage(platform, state, HelpCode::kMainMenu); }

constexpr std::array<std::array<Command, 5>, 5> kDispatch = {{
    {OpenAddressFile, NewAddressFile, ManageFiles, Backup, Restore},
    {EditFile, AppendToFile, SortFile, Fastcopy, ExportFile},
    {PrintList, PrintNormally, PrintLabels, nullptr, nullptr},
    {ChangePasswordCommand, ShowChangeDateCommand, nullptr, nullptr, nullptr},
    {EndProgram, Help, nullptr, nullptr, nullptr},
}};

constexpr std::array<std::array<HelpCode, 5>, 5> kHelpCodes = {{
    {HelpCode::kOpenFile, HelpCode::kNewFile, HelpCode::kManageFiles, HelpCode::kBackup, HelpCode::kRestore},
    {HelpCode::kEditFile, HelpCode::kAppend, HelpCode::kSort, HelpCode::kFastcopy, HelpCode::kExport},
    // Normal and label print share the address print's page.
    {HelpCode::kListPrint, HelpCode::kAddressPrint, HelpCode::kAddressPrint, HelpCode::kNone, HelpCode::kNone},
    {HelpCode::kChangePassword, HelpCode::kChangeDate, HelpCode::kNone, HelpCode::kNone, HelpCode::kNone},
    {HelpCode::kEnd, HelpCode::kHelp, HelpCode::kNone, HelpCode::kNone, HelpCode::kNone},
}};

}  // namespace

void DispatchCommand(Platform& platform, ProgramState& state, int menu, int item) {
  if (menu < 1 || menu > 5 || item < 1 || item > 5) return;
  Command command = kDispatch[menu - 1][item - 1];
  if (command == nullptr) return;
  command(platform, state);
  // A command that ends with the address file still open (an abandoned
  // append, a print the printer was not ready for) closes it here: between
  // commands the file is free for other programs, and the next command opens
  // it again anyway.
  if (state.address_file.IsOpen()) CloseOrThrow(state.address_file);
}

HelpCode HelpCodeFor(int menu, int item) {
  if (menu < 1 || menu > 5 || item < 1 || item > 5) return HelpCode::kNone;
  return kHelpCodes[menu - 1][item - 1];
}

void ShowHelpPage(Platform& platform, ProgramState&, HelpCode code) { ShowHelp(platform, code); }

void OpenNotepad(Platform& platform, ProgramState& state) { Notepad(platform, state.start_directory); }

}  // namespace brevanto
