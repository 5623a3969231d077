// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "platform/platform.h"
#include "records/address_file.h"

namespace brevanto {

// Sorts the address file of that name (relative to the current directory) by a
// field the user picks from the sort-field pick list, replacing it by its sorted
// copy (LoadSortKeys, then WriteSortedFile). Esc in the pick list changes
// nothing. A file of more than 2000 addresses is refused with its alert
// before the pick list, and left as it is.
// file: bound to file_name and open, as the F6 row hands it over after its
// check that the file opens (a file only bound is opened here); it stays open,
// on the file as it was before the sorted copy took its place.
// Throws IoError when the file cannot be opened or read.
void SortAddressFile(Platform& platform, AddressFile& file, const std::string& file_name);

}  // namespace brevanto
