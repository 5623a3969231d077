// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "console/console.h"
#include "platform/platform.h"
#include "records/address_file.h"
#include "records/address_record.h"
#include "records/program_state.h"

namespace brevanto {

// The address editor and browser on the address file of the state (bound to its
// full path and open, as the main loop hands it over; opened here when it is
// not), with the working record as the address on screen and
// the record position as its 1-based number: the editor reads and writes
// record record_position - 1 whatever the file's position, and sets the
// number only together with the record it reads (0 until the first is shown).
//
// Every move to another address, every search and every way out writes the
// address on screen back first, changed or not. Returns after Esc (file closed),
// when the file was empty and the first new address was abandoned, or when the
// last address was deleted (file left open). Alt+X or Alt+Q answered with "j"
// writes the address back and ends the program (ProgramExit). An end signal
// (EndRequested, from any wait inside the editor and its commands) writes the
// address on screen back as Esc does, with the text typed into the field so
// far, closes the file and passes on; an address being appended is dropped.
// Throws IoError when a read, seek or write fails, or the close after the last
// write.
void EditAddressFile(Platform& platform, ProgramState& state);

// Writes the record back to address number `current`: record current - 1
// (record 0 when current is 0), when more than 400 bytes are free; otherwise
// " Speicher zu klein ! " and nothing is written. Either way the file stands
// behind that record afterwards. Throws IoError when a seek or the write fails.
void SaveCurrentAddress(Console& console, AddressFile& file, const AddressRecord& record, std::uint32_t current);

}  // namespace brevanto
