#pragma once
#include <string>

#include "console/console.h"

// The five drop-down menus of the main screen.
inline constexpr int kMenuCount = 5;

struct MenuDefinition {
  const char* title;       // as written on row 2, blanks included (UTF-8)
  int title_column;
  int box_column;
  int item_count;
  const char* items[5];    // 20 characters each (UTF-8)
};

const MenuDefinition& Menu(int number);  // 1..5

// Shows menu `menu_number` under its title and lets the user move the highlight.
// Returns "1".."5" (Return on that item), "f1" + the item digit (help), a hot key
// name ("f2".."f10", "sf3", "sf4"), "altx" (Alt+X or Alt+Q), "altp", "altr",
// "altb", "altd", "altn", "left", "right" or "esc". The box stays on the screen.
std::string MenuBar(Console& console, int menu_number);
