// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_loop.h"

#include <optional>

#include "console/console.h"
#include "password/login.h"
#include "screens/main_screen.h"
#include "screens/orderly_exit.h"
#include "shell/dispatch.h"
#include "shell/menu_bar.h"
#include "shell/menu_table.h"

namespace brevanto {

// Carries the program from start-up through menu passes that share one ProgramState. StartUp fills
// that state and logs in, then RunMainLoop repeats MainLoopPass, which redraws the screen, waits
// in MenuBar for a key and acts on it. Keys that change menus only set state.menu_number, and the
// next pass shows that menu. StartUp has to come first, because it gives menu_number the valid
// value 1 from which the passes go on.
MenuChoice MainLoopPass(Platform& platform, ProgramState& state) {
  Console& console = platform.console;
  console.RestoreScreen(SnapshotSlot::kMainScreen);
  RefreshHeader(console, state.working_record, state.file_name);
  // The restored screen without its menu box is not shown: the pass reaches the
  // terminal as one update when the menu bar waits for its key.
  console.PauseWithoutShowing(20);
  const MenuChoice choice = MenuBar(console, state.menu_number);

  if (choice.key == KeyName::kAltN) {
    OpenNotepad(platform, state);
  } else if (choice.key == KeyName::kF1) {
    if (HelpCode code = HelpCodeFor(state.menu_number, choice.item); code != HelpCode::kNone)
      ShowHelpPage(platform, state, code);
  } else if (const std::optional<int> jump = JumpKeyMenu(choice.key)) {
    state.menu_number = *jump;
  } else if (choice.key == KeyName::kAltX) {
    OrderlyExit(platform, state);
  } else if (choice.key == KeyName::kLeft) {
    // Left from menu 1 wraps to 5, as Right from 5 wraps to 1, so the number stays in the range
    // Menu accepts.
    state.menu_number = state.menu_number == 1 ? 5 : state.menu_number - 1;
  } else if (choice.key == KeyName::kRight) {
    state.menu_number = state.menu_number == 5 ? 1 : state.menu_number + 1;
  } else if (choice.key == KeyName::kEsc) {
    state.menu_number = 1;
  } else if (choice.key == KeyName::kReturn) {
    DispatchCommand(platform, state, state.menu_number, choice.item);
  } else if (const std::optional<MenuPlace> hot = HotKeyItem(choice.key)) {
    // The hot key may belong to a menu that is not shown: F8 pressed in menu 1 makes menu 3
    // current, then runs its item 1.
    state.menu_number = hot->menu;
    DispatchCommand(platform, state, hot->menu, hot->item);
  }
  return choice;
}

void RunMainLoop(Platform& platform, ProgramState& state) {
  // Only an exception leaves this loop; Main catches it and turns it into the exit code.
  for (;;) MainLoopPass(platform, state);
}

void StartUp(Platform& platform, ProgramState& state, const char* first_argument,
             const std::string& current_directory) {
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
  // File names are appended directly, so the path must end in a backslash: "C:\DATEN" gains one,
  // "C:\" stays as it is.
  if (state.start_directory.empty() || state.start_directory.back() != '\\') state.start_directory += '\\';
  state.password_file_path = state.start_directory + "brevanto.cfg";
  Login(platform, state);
}

}  // namespace brevanto
