// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>
#include <vector>

#include "console/console.h"

namespace brevanto {

// The "AUSWAHL" pick list: a framed box of items at columns 5..23, under which
// the user moves a marker with the cursor keys and picks with Return, toggles
// with Space and leaves with Esc. All five boxes of the program are this one
// component with different layouts, each kept by the subsystem it serves.
//
// The screen beneath is saved in the layout's snapshot slot when the box
// appears and restored from it when the box closes, so the screen is the same
// afterwards as before. On return the current attribute is black on the box
// colour and the cursor stands on the park cell; callers set their own.

// The print modes chosen. labels: "Etikettdruck" (set) or "Normaldruck";
// single: "Einzeldruck", the current address only (set), or "Dateidruck", the
// whole file. Both start set, as the box shows them.
struct PrintModeChoice {
  bool labels = true;
  bool single = true;
  bool cancelled = false;
};

enum class PickRule {
  kSingle,    // Return picks the item under the marker; Space does nothing
  kMultiple,  // Space flips the item's check mark; Return keeps them
  kPaired,    // Space moves the check mark between the two items of a pair
};

enum class PrintModeFlag { kSingle, kLabels };

// Two consecutive items, first_item (from 1) and the one below it, that set one flag.
struct PickPair {
  int first_item;
  PrintModeFlag flag;
};

struct PickListLayout {
  int box_colour;                      // background of frame and items; text is black on it
  int top_row;                         // T; the bottom border is on T + items + 1
  int title_column;                    // where "AUSWAHL" stands on the top border
  std::span<const char* const> items;  // 17 characters each (UTF-8), rows T+1...
  int marked_items;                    // the first items the marker visits (the rest only fill the box)
  PickRule rule;
  std::span<const PickPair> pairs;  // kPaired only
  SnapshotSlot slot;                // for the screen beneath
  int park_column, park_row;        // blank cell inside the box where the cursor hides
};

// What the box was left with; which members count depends on the rule.
struct PickListResult {
  int chosen = 0;             // kSingle: the item's number from 1, 0 on Esc
  std::vector<bool> checked;  // kMultiple: one flag per item as they stood
  PrintModeChoice modes;      // kPaired: the flags as they stood, cancelled on Esc
  bool cancelled = false;     // left with Esc
};

// Shows the pick list, runs its key loop until Return or Esc and restores the
// screen beneath. Makes no sound.
PickListResult PickList(Console& console, const PickListLayout& layout);

}  // namespace brevanto
