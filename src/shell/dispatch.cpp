#include "shell/dispatch.h"

#include <array>

#include "console/console.h"
#include "console/cp437.h"
#include "console/message_boxes.h"
#include "shell/orderly_exit.h"

namespace {

using Command = void (*)(Platform&, ProgramState&);

void AlertAndWait(Console& console, const char* text) {
  HighBeep(console);
  AlertBox(console, cp437(text));
  WaitForEsc(console);
}

// Each row of the dispatch table, in menu order. Rows whose commands do not
// exist yet do nothing.

void OpenAddressFile(Platform&, ProgramState&) {}

void NewAddressFile(Platform&, ProgramState&) {}

void ManageFiles(Platform&, ProgramState&) {}

void Backup(Platform&, ProgramState&) {}

void Restore(Platform&, ProgramState&) {}

void EditFile(Platform&, ProgramState&) {}

void AppendToFile(Platform&, ProgramState&) {}

void SortFile(Platform& platform, ProgramState& state) {
  if (state.file_name.empty()) {
    AlertAndWait(platform.console, " Keine Datei geladen ");
    return;
  }
}

void Fastcopy(Platform&, ProgramState&) {}

void ExportFile(Platform&, ProgramState&) {}

void ListPrint(Platform&, ProgramState&) {}

void NormalPrint(Platform&, ProgramState&) {}

void LabelPrint(Platform&, ProgramState&) {}

void ChangePasswordCommand(Platform&, ProgramState&) {}

void ShowChangeDateCommand(Platform&, ProgramState&) {}

void EndProgram(Platform& platform, ProgramState& state) { OrderlyExit(platform, state); }

void Help(Platform& platform, ProgramState& state) { ShowHelpPage(platform, state, 'm'); }

constexpr std::array<std::array<Command, 5>, 5> kDispatch = {{
    {OpenAddressFile, NewAddressFile, ManageFiles, Backup, Restore},
    {EditFile, AppendToFile, SortFile, Fastcopy, ExportFile},
    {ListPrint, NormalPrint, LabelPrint, nullptr, nullptr},
    {ChangePasswordCommand, ShowChangeDateCommand, nullptr, nullptr, nullptr},
    {EndProgram, Help, nullptr, nullptr, nullptr},
}};

constexpr std::array<std::array<char, 5>, 5> kHelpCodes = {{
    {'0', '1', '2', '3', '4'},
    {'5', '6', '7', '8', '9'},
    {'A', 'B', 'B', 0, 0},
    {'C', 'D', 0, 0, 0},
    {'E', 'F', 0, 0, 0},
}};

}  // namespace

void DispatchCommand(Platform& platform, ProgramState& state, int menu, int item) {
  if (menu < 1 || menu > 5 || item < 1 || item > 5) return;
  Command command = kDispatch[menu - 1][item - 1];
  if (command != nullptr) command(platform, state);
}

char HelpCodeFor(int menu, int item) {
  if (menu < 1 || menu > 5 || item < 1 || item > 5) return 0;
  return kHelpCodes[menu - 1][item - 1];
}

void ShowHelpPage(Platform&, ProgramState&, char) {}

void OpenNotepad(Platform&, ProgramState&) {}
