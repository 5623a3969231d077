// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/field_pick_lists.h"

namespace brevanto {

// Supplies the German field names for the pick lists and runs the list for sorting or searching,
// whose choice needs no conversion because the items stand in field order.
const std::array<const char*, kFieldCount> kFieldPickItems = {
    "  Titel          ", "  Name           ", "  Vorname        ", "  Strasse        ", "  Postleitzahl   ",
    "  Ort            ", "  Telefon privat ", "  Geboren am     ", "  Firma          ", "  Beruf          ",
    "  Fax/BTX        ", "  Telefon Firma  ", "  Bemerkung 1    ", "  Bemerkung 2    ",
};

namespace {
// BEMERK1 and BEMERK2 are fields 13 and 14, so taking the first 12 items leaves out just these
// two.
constexpr int kSortableFields = 12;
}  // namespace

const PickListLayout& SortFieldPickList() {
  // Built on the first call; the span refers to kFieldPickItems and copies nothing.
  static const PickListLayout layout{kGreen,
                                     2,
                                     11,
                                     std::span(kFieldPickItems).first(kSortableFields),
                                     kSortableFields,
                                     PickRule::kSingle,
                                     {},
                                     SnapshotSlot::kFieldPickList,
                                     16,
                                     11};
  return layout;
}

int PickSortField(Console& console) { return PickList(console, SortFieldPickList()).chosen; }

}  // namespace brevanto
