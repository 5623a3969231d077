// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "records/address_file.h"

namespace brevanto {

// Opening, positioning and reading an address file where a failure cannot be
// passed over: the commands that go through a whole file (the search, the sort)
// and the seeks of every command. Unlike ReadRecordAt, a failed read here is
// never quietly turned into a blank record: these commands cannot go on
// sensibly without every record, so each failure throws IoError.

// Opens the bound file unless it is open already; either way it then stands at
// record 0. Throws IoError when it cannot be opened.
void OpenOrThrow(AddressFile& file);

// Positions the open file to the record. Throws IoError when the seek fails.
void SeekOrThrow(AddressFile& file, std::int64_t number);

// Reads the record at the position as it is stored (nothing is made well
// formed) and advances. Throws IoError when no whole record can be read.
void ReadOrThrow(AddressFile& file, AddressRecord& record);

// Closes the file after the program wrote to it. Throws IoError when the close
// fails: it reports writes that never reached the disk (on a network drive, an
// exceeded quota), which must not pass for saved addresses.
void CloseOrThrow(AddressFile& file);

// Closes the file and opens it again at record 0 for reading and writing, so
// that the close reports writes that never reached the disk (IoError, as
// CloseOrThrow), without letting go of it: the new open comes before the old
// one is closed, and no other program gets in between. Returns the open's DOS
// error code: 0, or the code of an open that failed (the file closed then).
int ReopenAfterWrites(AddressFile& file);

}  // namespace brevanto
