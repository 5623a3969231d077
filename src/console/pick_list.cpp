// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/pick_list.h"

#include <string>

#include "console/key_names.h"
#include "console/message_boxes.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Runs a modal pick list: the screen is saved, the box drawn, keys are handled one at a time until
// Return or Esc, and the screen is restored. PickList owns the marker position and the result;
// TakeKey changes both by reference, and its return value ends the loop. The layout's rule decides
// what Space and Return do. Item numbers passed between the functions count from 1.
constexpr int kLeftBorder = 5;
constexpr int kRightBorder = 23;
constexpr int kItemColumn = 6;
constexpr int kCheckColumn = 22;

// With top_row 5 and three items, the items take rows 6 to 8 and the bottom border row 9.
int BottomRow(const PickListLayout& layout) { return layout.top_row + static_cast<int>(layout.items.size()) + 1; }
int ItemRow(const PickListLayout& layout, int item) { return layout.top_row + item; }  // item from 1

void DrawBox(Console& console, const PickListLayout& layout) {
  static const std::string vertical = cp437("║"), horizontal = cp437("═"), title = cp437("AUSWAHL"),
                           top_left = cp437("╔"), top_right = cp437("╗"), bottom_left = cp437("╚"),
                           bottom_right = cp437("╝");
  const int top = layout.top_row, bottom = BottomRow(layout);
  console.SetColours(kBlack, layout.box_colour);
  for (int row = top + 1; row < bottom; ++row) {
    console.WriteAt(kLeftBorder, row, vertical);
    console.WriteAt(kRightBorder, row, vertical);
  }
  for (int column = kLeftBorder + 1; column < kRightBorder; ++column) {
    console.WriteAt(column, top, horizontal);
    console.WriteAt(column, bottom, horizontal);
  }
  console.WriteAt(layout.title_column, top, title);
  console.WriteAt(kLeftBorder, top, top_left);
  console.WriteAt(kRightBorder, top, top_right);
  console.WriteAt(kLeftBorder, bottom, bottom_left);
  console.WriteAt(kRightBorder, bottom, bottom_right);

  DrawShadow(console, kRightBorder + 1, top + 1, bottom, kLeftBorder + 2, kRightBorder + 2);

  // DrawShadow leaves dark grey on black behind, so the box colours are set again before the
  // items.
  console.SetColours(kBlack, layout.box_colour);
  // No check marks are drawn at the start: a paired box's texts must carry them as their 17th
  // character, which falls on kCheckColumn (6 + 16 = 22). The first character is overwritten by
  // the marker and stays blank once the marker has moved on.
  for (std::size_t i = 0; i < layout.items.size(); ++i)
    console.WriteAt(kItemColumn, ItemRow(layout, static_cast<int>(i) + 1), cp437(layout.items[i]));
}

void ParkCursor(Console& console, const PickListLayout& layout) {
  console.GotoCell(layout.park_column, layout.park_row);
}

void WriteCheck(Console& console, const PickListLayout& layout, int item, bool checked) {
  static const std::string check = cp437("√");
  console.WriteAt(kCheckColumn, ItemRow(layout, item), checked ? check : std::string(" "));
}

// Returns a reference, so that TogglePair's flip lands in the result itself.
bool& FlagOf(PrintModeChoice& modes, PrintModeFlag flag) {
  return flag == PrintModeFlag::kSingle ? modes.single : modes.labels;
}

// Space on a paired box: the pair the marker's item belongs to flips its flag,
// and the check mark shows on its first item when set, on its second when clear.
void TogglePair(Console& console, const PickListLayout& layout, int marker, PrintModeChoice& modes) {
  for (const PickPair& pair : layout.pairs) {
    // With first_item 1, Space on item 1 or on item 2 has the same effect: a set flag clears and
    // the mark moves from 1 to 2.
    if (marker != pair.first_item && marker != pair.first_item + 1) continue;
    bool& flag = FlagOf(modes, pair.flag);
    flag = !flag;
    WriteCheck(console, layout, pair.first_item, flag);
    WriteCheck(console, layout, pair.first_item + 1, !flag);
    return;
  }
}

// Space on a multiple choice: the item under the marker flips its flag.
void ToggleItem(Console& console, const PickListLayout& layout, int marker, std::vector<bool>& checked) {
  if (marker < 1 || marker > static_cast<int>(checked.size())) return;
  const std::size_t index = static_cast<std::size_t>(marker - 1);
  checked[index] = !checked[index];
  WriteCheck(console, layout, marker, checked[index]);
}

// The marker after an extended key: cursor down and up move it round the
// marked items, erasing it behind; every other key leaves it.
int MoveMarker(Console& console, const PickListLayout& layout, int marker, std::uint8_t scan_code) {
  if (scan_code != kScanDown && scan_code != kScanUp) return marker;
  // Erases the old sign here; the next pass of PickList's loop draws the new one.
  console.WriteAt(kItemColumn, ItemRow(layout, marker), " ");
  // With three marked items, down from 3 gives 1 and up from 1 gives 3. marked_items must be at
  // least 1, or up would lead to item 0, on the top border.
  if (scan_code == kScanDown) return marker == layout.marked_items ? 1 : marker + 1;
  return marker == 1 ? layout.marked_items : marker - 1;
}

// One key of the box's loop; true when it closes the box.
bool TakeKey(Console& console, const PickListLayout& layout, int& marker, PickListResult& result) {
  const std::uint8_t byte = console.NextKeyByte();
  switch (byte) {
    // Reading the scan code here consumes it, so a code of 27 or 13 is not mistaken for Esc or
    // Return.
    case kExtendedKey: marker = MoveMarker(console, layout, marker, console.NextKeyByte()); return false;
    case kEscByte:
      // Flags toggled before Esc are not reset, so callers have to look at cancelled before using
      // them.
      result.chosen = 0;
      result.cancelled = true;
      result.modes.cancelled = true;
      return true;
    case kReturnByte:
      if (layout.rule == PickRule::kSingle) result.chosen = marker;
      return true;
    case kSpaceByte:
      if (layout.rule == PickRule::kMultiple) ToggleItem(console, layout, marker, result.checked);
      if (layout.rule == PickRule::kPaired) TogglePair(console, layout, marker, result.modes);
      return false;
    default: return false;
  }
}

}  // namespace

PickListResult PickList(Console& console, const PickListLayout& layout) {
  static const std::string marker_sign = cp437("»");
  console.SaveScreen(layout.slot);
  DrawBox(console, layout);
  console.HideCursorAt(layout.park_column, layout.park_row, layout.box_colour);
  // HideCursorAt leaves the box colour on itself, in which the marker and check marks would be
  // invisible.
  console.SetForeground(kBlack);

  PickListResult result;  // paired flags start set, the multiple choice's clear
  if (layout.rule == PickRule::kMultiple) result.checked.assign(layout.items.size(), false);
  int marker = 1;
  do {
    console.WriteAt(kItemColumn, ItemRow(layout, marker), marker_sign);
    ParkCursor(console, layout);
  } while (!TakeKey(console, layout, marker, result));
  console.RestoreScreen(layout.slot);
  return result;
}

}  // namespace brevanto
