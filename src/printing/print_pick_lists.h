// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>

#include "console/pick_list.h"
#include "records/address_record.h"

namespace brevanto {

// The print fields chosen: one flag per field of the address record, in field
// order (index 0 is field 1, TITEL).
struct FieldChoice {
  std::array<bool, kFieldCount> fields{};
  bool cancelled = false;
  // REQUIRES: 1 <= number <= 14.
  bool Includes(int number) const { return fields[static_cast<std::size_t>(number - 1)]; }
};

// The pick lists of printing, all in slot 9: the fields of a printed list (all
// 14), the print modes of the single-address print (Einzeldruck/Dateidruck and
// Etikettdruck/Normaldruck) and the print mode of the list print
// (Etikettdruck/Normaldruck; single stays set).
const PickListLayout& PrintFieldsPickList();
const PickListLayout& AddressPrintModePickList();
const PickListLayout& ListPrintModePickList();

FieldChoice PickPrintFields(Console& console);
PrintModeChoice PickAddressPrintMode(Console& console);
PrintModeChoice PickListPrintMode(Console& console);

}  // namespace brevanto
