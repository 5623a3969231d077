// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "console/console.h"
#include "console/key_names.h"
#include "shell/menu_table.h"

namespace brevanto {

// What ended the menu bar: the key, and the item highlighted when it came.
// key is kReturn (choose that item), kF1 (help on that item), the hot key of
// an item of any menu (kF2 to kF10, kShiftF3, kShiftF4), kAltX (Alt+X or Alt+Q), kAltP, kAltR, kAltB,
// kAltD, kAltN, kLeft, kRight or kEsc.
struct MenuChoice {
  KeyName key;
  int item;  // 1..the menu's item count
  friend bool operator==(const MenuChoice&, const MenuChoice&) = default;
};

// Writes the choice as the short text a log or test message shows: "1".."5"
// for Return on an item, "f1" and the item's digit for help, the key's name
// otherwise.
std::ostream& operator<<(std::ostream& out, const MenuChoice& choice);

// Shows menu `menu_number` (Menu) under its title and lets the user move the highlight
// until a key ends it. The box stays on the screen.
MenuChoice MenuBar(Console& console, int menu_number);

}  // namespace brevanto
