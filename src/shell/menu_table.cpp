// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menu_table.h"

#include <array>

#include "shell/menu_commands.h"

namespace brevanto {

namespace {

using namespace menu_command;
using enum AddressFileUse;

// An item's number is its place in the array, counted from 1, and DispatchCommand finds the
// command by it. Each text fills 20 characters, padded with spaces, to fit the box.
constexpr MenuItem kFileMenu[] = {
    {" Öffnen           F3", KeyName::kF3, HelpCode::kOpenFile, kNone, OpenFile},
    {" Neu Öffnen      ^F3", KeyName::kShiftF3, HelpCode::kNewFile, kNone, NewFile},
    {" Datei - Manager  F2", KeyName::kF2, HelpCode::kManageFiles, kNone, ManageFiles},
    {" Datensicherung   F4", KeyName::kF4, HelpCode::kBackup, kNone, Backup},
    {" Rücksicherung    F5", KeyName::kF5, HelpCode::kRestore, kNone, Restore},
};

// kOpened makes DispatchCommand run OpenCheck first and skip the command when that fails. Sorting
// is kNone because SortFile does its own check and opens the file through an AddressFile of its
// own.
constexpr MenuItem kEditMenu[] = {
    {" Datei editieren F10", KeyName::kF10, HelpCode::kEditFile, kOpened, EditFile},
    {" Datei erweitern  F9", KeyName::kF9, HelpCode::kAppend, kOpened, AppendToFile},
    {" Datei sortieren  F6", KeyName::kF6, HelpCode::kSort, kNone, SortFile},
    {" Fastcopy        ^F4", KeyName::kShiftF4, HelpCode::kFastcopy, kOpened, Fastcopy},
    {" Daten-Export     F7", KeyName::kF7, HelpCode::kExport, kOpened, ExportFile},
};

// Normal and label print share the address print's help page.
constexpr MenuItem kPrintMenu[] = {
    {" Listendruck      F8", KeyName::kF8, HelpCode::kListPrint, kOpened, PrintList},
    {" Normaldruck        ", std::nullopt, HelpCode::kAddressPrint, kOpened, PrintNormally},
    {" Etikettendruck     ", std::nullopt, HelpCode::kAddressPrint, kOpened, PrintLabels},
};

// Without a hot key, an item is reached only by Return on it in its menu.
constexpr MenuItem kPasswordMenu[] = {
    {" Passwort ändern    ", std::nullopt, HelpCode::kChangePassword, kNone, ChangePassword},
    {" Änderungsdatum     ", std::nullopt, HelpCode::kChangeDate, kNone, ShowChangeDate},
};

// "F1" on the help item is the label of the key that shows help on any item.
constexpr MenuItem kQuitMenu[] = {
    {" Programm beenden   ", std::nullopt, HelpCode::kEnd, kNone, EndProgram},
    {" Hilfe            F1", std::nullopt, HelpCode::kHelp, kNone, Help},
};

// The order here gives the menu numbers 1 to 5, and MainLoopPass wraps at a written-out 5. The
// first number is the title's column, the second the box's. The Quit box starts at 51, well left
// of its title at 71, since 27 columns from there would run past the 80-column screen.
constexpr std::array<MenuDefinition, kMenuCount> kMenus = {{
    {" Dateien ", 3, 2, KeyName::kAltD, kFileMenu},
    {" Bearbeiten ", 21, 14, KeyName::kAltB, kEditMenu},
    {" Drucken ", 38, 30, KeyName::kAltR, kPrintMenu},
    {" Passwort ", 54, 44, KeyName::kAltP, kPasswordMenu},
    {" Quit ", 71, 51, std::nullopt, kQuitMenu},
}};

}  // namespace

// Numbers count from 1; one outside the table makes at() throw std::out_of_range.
const MenuDefinition& Menu(int number) { return kMenus.at(static_cast<std::size_t>(number - 1)); }

// The menu number is tested before Menu is called, so a bad one gives null instead of an
// exception. Menu 4 has two items, so item 3 there gives null too.
const MenuItem* MenuItemAt(int menu, int item) {
  if (menu < 1 || menu > kMenuCount || item < 1) return nullptr;
  const std::span<const MenuItem> items = Menu(menu).items;
  return static_cast<std::size_t>(item) <= items.size() ? &items[static_cast<std::size_t>(item - 1)] : nullptr;
}

// The first match wins, so a hot key should stand in the table once. F6 gives menu 2, item 3;
// items holding nullopt equal no key.
std::optional<MenuPlace> HotKeyItem(KeyName key) {
  for (int menu = 1; menu <= kMenuCount; ++menu) {
    const std::span<const MenuItem> items = Menu(menu).items;
    for (std::size_t k = 0; k < items.size(); ++k)
      if (items[k].hot_key == key) return MenuPlace{menu, static_cast<int>(k) + 1};
  }
  return std::nullopt;
}

// Alt+R gives 3. Quit has no jump key and is never returned.
std::optional<int> JumpKeyMenu(KeyName key) {
  for (int menu = 1; menu <= kMenuCount; ++menu)
    if (Menu(menu).jump_key == key) return menu;
  return std::nullopt;
}

}  // namespace brevanto
