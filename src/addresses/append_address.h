// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "records/address_file.h"

namespace brevanto {

// What an append ended with.
enum class AppendOutcome {
  kWritten,       // the new address is the last one of the file
  kNothingAdded,  // abandoned or refused: the file is as it was
};

// Takes one new address on the empty form and appends it to the file (open, as
// its callers hand it over; a file only bound to its path is opened here and
// left open). Return in the last field writes it.
//
// record: the caller's current address; while typing it holds the new one.
// position: the caller's record position (the 1-based number of its current
//   address); read only when the entry is abandoned.
// Returns kWritten when the address was written (record holds it, the file
//   stands behind it, at its end); kNothingAdded when nothing was added: the file
//   could not be opened, the name is empty, the file holds 2000 addresses or
//   more, the user pressed Esc, or there was too little space to write it. Then
//   the record is the caller's again and the file stands behind record
//   `position`.
// Alt+X asks whether to end the program; "j" ends it (ProgramExit) without
// writing the address being typed; so does an end signal (EndRequested), which
// gives the caller its record and file position back first and passes on.
// Throws IoError when a seek or the write fails.
AppendOutcome AppendAddress(Platform& platform, AddressFile& file, AddressRecord& record, std::uint32_t position,
                            const std::string& file_name);

}  // namespace brevanto
