#include "shell/main_loop.h"

#include <map>

#include "console/console.h"
#include "password/login.h"
#include "shell/dispatch.h"
#include "shell/common/main_screen.h"
#include "shell/menu_bar.h"
#include "shell/common/orderly_exit.h"

namespace {

struct HotKey {
  char item;
  int menu;
};

const std::map<std::string, HotKey>& HotKeys() {
  static const std::map<std::string, HotKey> keys = {
      {"f2", {'3', 1}}, {"f3", {'1', 1}}, {"sf3", {'2', 1}}, {"f4", {'4', 1}}, {"f5", {'5', 1}},
      {"f6", {'3', 2}}, {"f7", {'5', 2}}, {"sf4", {'4', 2}}, {"f8", {'1', 3}}, {"f9", {'2', 2}},
      {"f10", {'1', 2}},
  };
  return keys;
}

const std::map<std::string, int>& MenuJumps() {
  static const std::map<std::string, int> jumps = {{"altd", 1}, {"altb", 2}, {"altr", 3}, {"altp", 4}};
  return jumps;
}

}  // namespace

std::string MainLoopPass(Platform& platform, ProgramState& state) {
  Console& console = platform.console;
  console.RestoreScreen(SnapshotSlot::kMainScreen);
  RefreshHeader(console, state.working_record, state.file_name);
  // The restored screen without its menu box is not shown: the pass reaches the
  // terminal as one update when the menu bar waits for its key.
  console.PauseWithoutShowing(20);
  const std::string result = MenuBar(console, state.menu_number);
  std::string choice = result;

  if (choice == "altn") {
    OpenNotepad(platform, state);
  } else if (choice.size() == 3 && choice.compare(0, 2, "f1") == 0 && choice != "f10") {
    if (HelpCode code = HelpCodeFor(state.menu_number, choice[2] - '0'); code != HelpCode::kNone) ShowHelpPage(platform, state, code);
  } else if (auto jump = MenuJumps().find(choice); jump != MenuJumps().end()) {
    state.menu_number = jump->second;
  } else if (choice == "altx") {
    OrderlyExit(platform, state);
  } else if (choice == "left") {
    state.menu_number = state.menu_number == 1 ? 5 : state.menu_number - 1;
  } else if (choice == "right") {
    state.menu_number = state.menu_number == 5 ? 1 : state.menu_number + 1;
  } else if (choice == "esc") {
    state.menu_number = 1;
  }
  if (auto hot = HotKeys().find(choice); hot != HotKeys().end()) {
    choice = std::string(1, hot->second.item);
    state.menu_number = hot->second.menu;
  }
  if (choice.size() == 1 && choice[0] >= '1' && choice[0] <= '5')
    DispatchCommand(platform, state, state.menu_number, choice[0] - '0');
  return result;
}

void RunMainLoop(Platform& platform, ProgramState& state) {
  for (;;) MainLoopPass(platform, state);
}

void StartUp(Platform& platform, ProgramState& state, const char* first_argument, const std::string& current_directory) {
  Console& console = platform.console;
  state.printer_kind = PrinterKindFromArgument(first_argument);
  console.DisableBreakKey();
  console.SetBackground(kBlue);
  console.ClearScreen();
  state.full_path.clear();
  state.file_name.clear();
  BlankRecord(state.working_record);
  state.menu_number = 1;
  DrawMainScreen(console, state.working_record, state.file_name);
  ShowVersionBox(console);
  state.start_directory = current_directory;
  if (state.start_directory.empty() || state.start_directory.back() != '\\') state.start_directory += '\\';
  state.password_file_path = state.start_directory + "brevanto.cfg";
  Login(platform, state);
}
