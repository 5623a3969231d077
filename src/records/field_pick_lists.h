// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>

#include "console/pick_list.h"
#include "records/address_record.h"

namespace brevanto {

// The field names as the pick lists show them, 17 characters each: item k
// names field k of the address record.
extern const std::array<const char*, kFieldCount> kFieldPickItems;

// The pick list of the field to sort by or search in (the two remarks fields
// cannot be either). Slot 4.
const PickListLayout& SortFieldPickList();
// A field number 1..12 (TITEL..TELBERUF); 0 on Esc.
int PickSortField(Console& console);

}  // namespace brevanto
