// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <span>

#include "console/key_names.h"
#include "help/help_window.h"
#include "platform/platform.h"
#include "records/program_state.h"

namespace brevanto {

// A command of the main menu: it runs to its end with the program's state.
using MenuCommand = void (*)(Platform& platform, ProgramState& state);

// Whether a command works on the loaded address file: the main loop then opens
// it first (OpenCheck; the command is skipped when it does not open), calls the
// command with it open, and closes it afterwards.
enum class AddressFileUse { kNone, kOpened };

// One item of a drop-down menu, all that the menu bar, the main loop and F1
// need of it: nothing else is kept in step with it.
struct MenuItem {
  const char* text;                // 20 characters (UTF-8), the hot key's label at the end
  std::optional<KeyName> hot_key;  // the key that runs it from any menu
  HelpCode help;                   // the page F1 shows on it
  AddressFileUse file;
  MenuCommand command;
};

// One drop-down menu under its title on row 2.
struct MenuDefinition {
  const char* title;  // as written on row 2, blanks included (UTF-8)
  int title_column;
  int box_column;
  std::optional<KeyName> jump_key;  // the key that opens it from any menu
  std::span<const MenuItem> items;
};

inline constexpr int kMenuCount = 5;

const MenuDefinition& Menu(int number);  // 1..5

// The item `item` (1-based) of menu `menu`, or none where the menu has no such item.
const MenuItem* MenuItemAt(int menu, int item);

// Where a menu item stands: its menu (1..5) and its place in it (1..5).
struct MenuPlace {
  int menu;
  int item;
};

// The item whose hot key this is, or none.
std::optional<MenuPlace> HotKeyItem(KeyName key);

// The number of the menu this key jumps to, or none.
std::optional<int> JumpKeyMenu(KeyName key);

}  // namespace brevanto
