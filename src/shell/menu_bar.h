// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "console/console.h"
#include "console/key_names.h"

namespace brevanto {

// The five drop-down menus of the main screen.
inline constexpr int kMenuCount = 5;

struct MenuDefinition {
  const char* title;  // as written on row 2, blanks included (UTF-8)
  int title_column;
  int box_column;
  int item_count;
  const char* items[5];  // 20 characters each (UTF-8)
};

const MenuDefinition& Menu(int number);  // 1..5

// What ended the menu bar: the key, and the item highlighted when it came.
// key is kReturn (choose that item), kF1 (help on that item), a hot key (kF2 to
// kF10, kShiftF3, kShiftF4), kAltX (Alt+X or Alt+Q), kAltP, kAltR, kAltB,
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

// Shows menu `menu_number` under its title and lets the user move the highlight
// until a key ends it. The box stays on the screen.
MenuChoice MenuBar(Console& console, int menu_number);

}  // namespace brevanto
