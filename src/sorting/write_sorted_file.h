// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "records/address_file.h"
#include "sorting/sort_keys.h"

namespace brevanto {

// The work file the sorted copy is written to, in the current directory.
inline constexpr const char* kSortWorkFile = "sort.dat";

// "sort.dat" beside the address file of that name: in the current directory
// for a plain name, in the drive or directory a name with a path gives
// ("A:NEU.QMD" gives "A:sort.dat"), since the copy can take the file's place
// only on the file's own drive.
std::string SortWorkFileFor(std::string_view name);

// Replaces the address file `name` (in the current directory; `file` is bound to
// it, open or not, and left open) by a copy of its records in the order of the table, written to "sort.dat"
// (SortWorkFileFor) and moved over the file through SafeRewrite: the file afterwards holds either
// all its addresses in the new order or, after any failure, exactly what it held
// before, and "sort.dat" is gone either way.
//
// Nothing is done when the free space is not greater than the file's size
// (" Speicher zu klein ! "). When no more than 400 bytes are free before a
// record is copied, the alert is shown once and the copy is abandoned. A flush
// or the final move that fails is reported in the DOS error box.
// Throws IoError when a record cannot be read or written.
void WriteSortedFile(Platform& platform, AddressFile& file, const OrderTable& order, const std::string& name);

}  // namespace brevanto
