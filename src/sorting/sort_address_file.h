// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "platform/platform.h"

namespace brevanto {

// Sorts the address file of that name (relative to the current directory) by a
// field the user picks from the sort-field pick list, replacing it by its sorted
// copy (LoadSortKeys, then WriteSortedFile). Esc in the pick list changes
// nothing. A file of more than 2000 addresses is refused with its alert
// before the pick list, and left as it is.
// REQUIRES: the caller has checked that the file opens (the F6 row does).
// Throws IoError when the file cannot be opened or read.
void SortAddressFile(Platform& platform, const std::string& file_name);

}  // namespace brevanto
