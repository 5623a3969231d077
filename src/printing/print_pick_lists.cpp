// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/print_pick_lists.h"

#include "records/field_pick_lists.h"

namespace brevanto {

namespace {

// Describes the pick lists of the print commands and turns the user's picks into a FieldChoice or
// a PrintModeChoice. The layout functions hand out one static layout apiece, built at the first
// call; the Pick functions pass it to PickList and return what it reports. The layouts share one
// snapshot slot.
constexpr const char* kAddressPrintModeItems[] = {
    "  Einzeldruck   √", "  Dateidruck     ", "  Etikettdruck  √", "  Normaldruck    ", "                 ",
};
// Items count from 1: item 1 sets kSingle against item 2, item 3 sets kLabels against item 4.
constexpr PickPair kAddressPrintModePairs[] = {{1, PrintModeFlag::kSingle}, {3, PrintModeFlag::kLabels}};

constexpr const char* kListPrintModeItems[] = {"  Etikettdruck  √", "  Normaldruck    "};
constexpr PickPair kListPrintModePairs[] = {{1, PrintModeFlag::kLabels}};

}  // namespace

const PickListLayout& PrintFieldsPickList() {
  static const PickListLayout layout{
      kGreen, 2, 11, kFieldPickItems, kFieldCount, PickRule::kMultiple, {}, SnapshotSlot::kPrintPickList, 14, 11};
  return layout;
}

// The fifth, blank row only fills the box; the marker never reaches it.
const PickListLayout& AddressPrintModePickList() {
  static const PickListLayout layout{
      kGreen, 2, 12, kAddressPrintModeItems, 4, PickRule::kPaired, kAddressPrintModePairs, SnapshotSlot::kPrintPickList,
      16,     7};
  return layout;
}

const PickListLayout& ListPrintModePickList() {
  static const PickListLayout layout{
      kGreen, 2, 10, kListPrintModeItems, 2, PickRule::kPaired, kListPrintModePairs, SnapshotSlot::kPrintPickList,
      20,     4};
  return layout;
}

FieldChoice PickPrintFields(Console& console) {
  const PickListResult result = PickList(console, PrintFieldsPickList());
  FieldChoice choice;
  // Stops at the shorter of the two, so a field without a checked entry stays false; checked[0]
  // becomes what Includes(1) returns.
  for (std::size_t i = 0; i < choice.fields.size() && i < result.checked.size(); ++i)
    choice.fields[i] = result.checked[i];
  // The flags are copied even after a cancel, so callers must test this one first.
  choice.cancelled = result.cancelled;
  return choice;
}

PrintModeChoice PickAddressPrintMode(Console& console) { return PickList(console, AddressPrintModePickList()).modes; }
PrintModeChoice PickListPrintMode(Console& console) { return PickList(console, ListPrintModePickList()).modes; }

}  // namespace brevanto
