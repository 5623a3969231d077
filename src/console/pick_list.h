#pragma once
#include <array>
#include <span>

#include "addresses/file/address_record.h"
#include "console/console.h"

// The "AUSWAHL" pick list: a framed box of items at columns 5..23, under which
// the user moves a marker with the cursor keys and picks with Return, toggles
// with Space and leaves with Esc. All five boxes of the program are this one
// component with different layouts (the table in pick_list_instances.cpp).
//
// The screen beneath is saved in the layout's snapshot slot when the box
// appears and restored from it when the box closes, so the screen is the same
// afterwards as before. On return the current attribute is black on the box
// colour and the cursor stands on the park cell; callers set their own.

// The print fields chosen: one flag per field of the address record, in field
// order (index 0 is field 1, TITEL).
struct FieldChoice {
  std::array<bool, kFieldCount> fields{};
  bool cancelled = false;
  // REQUIRES: 1 <= number <= 14.
  bool Includes(int number) const { return fields[static_cast<std::size_t>(number - 1)]; }
};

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
  int box_colour;                   // background of frame and items; text is black on it
  int top_row;                      // T; the bottom border is on T + items + 1
  int title_column;                 // where "AUSWAHL" stands on the top border
  std::span<const char* const> items;  // 17 characters each (UTF-8), rows T+1...
  int marked_items;                 // the first items the marker visits (the rest only fill the box)
  PickRule rule;
  std::span<const PickPair> pairs;  // kPaired only
  int slot;                         // snapshot slot for the screen beneath
  int park_column, park_row;        // blank cell inside the box where the cursor hides
};

// What the box was left with; which members count depends on the rule.
struct PickListResult {
  int chosen = 0;              // kSingle: the item's number from 1, 0 on Esc
  FieldChoice fields;          // kMultiple: the flags as they stood, cancelled on Esc
  PrintModeChoice modes;       // kPaired: the flags as they stood, cancelled on Esc
};

// Shows the pick list, runs its key loop until Return or Esc and restores the
// screen beneath. Makes no sound.
PickListResult PickList(Console& console, const PickListLayout& layout);

// The five boxes of the program.
enum class PickListInstance { kExportFormat, kSortField, kPrintFields, kAddressPrintMode, kListPrintMode };
const PickListLayout& PickListLayoutOf(PickListInstance instance);

// Export format: 1 DBASE, 2 TEXTOMAT PC, 3 TEXTMAKER 1; 0 on Esc. Slot 1.
int PickExportFormat(Console& console);
// Field to sort by or search in: a field number 1..12 (TITEL..TELBERUF); 0 on Esc. Slot 4.
int PickSortField(Console& console);
// Fields of a printed list, all 14. Slot 9.
FieldChoice PickPrintFields(Console& console);
// Print modes of the single-address print: Einzeldruck/Dateidruck and
// Etikettdruck/Normaldruck. Slot 9.
PrintModeChoice PickAddressPrintMode(Console& console);
// Print mode of the list print: Etikettdruck/Normaldruck (single stays set). Slot 9.
PrintModeChoice PickListPrintMode(Console& console);
