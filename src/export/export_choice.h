// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "console/pick_list.h"
#include "platform/platform.h"
#include "records/address_file.h"

namespace brevanto {

// "Daten-Export": shows the export's title and question boxes, lets the user
// pick the format from the export-format pick list, shows the wait box (after
// Esc too) and writes the export file of the chosen format (the table of
// formats in export_choice.cpp). Esc writes nothing. The address file is closed
// afterwards in every case. No closing message; the caller redraws its screen.
// file_name is the address file's name as it was opened, without a directory:
// the export file's name is made from it.
void ExportChoice(Platform& platform, AddressFile& addresses, std::string_view file_name);

// The export-format pick list, slot 1, and the choice made with it: the
// format's number from 1 in the table's order, 0 on Esc.
const PickListLayout& ExportFormatPickList();
int PickExportFormat(Console& console);

}  // namespace brevanto
