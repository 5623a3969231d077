// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "platform/dos_file_system.h"
#include "platform/record_file.h"
#include "records/address_record.h"

namespace brevanto {

// An address file: a headerless file of 371-byte address records.
class AddressFile : public RecordFile {
 public:
  explicit AddressFile(DosFileSystem& fs) : RecordFile(fs, kAddressRecordSize) {}
};

inline constexpr int kMaxAddresses = 2000;
// A record is written only when more than this many bytes are free.
inline constexpr std::uint32_t kRecordSpaceReserve = 400;

// Positions the file to the record and reads it. For a number at or behind the
// end (or an incomplete last record) the buffer becomes the blank record and the
// position stays where the seek put it. The record read is made well formed: a
// length byte above the capacity counts as the capacity, one below it keeps its
// characters and blanks the rest of the field, so no reader ever sees bytes
// behind a field's length. Throws IoError when the seek fails, and when the host
// fails to read a record the file holds (a blank in its place would be written
// back over the address).
void ReadRecordAt(AddressFile& file, AddressRecord& record, int number);

// Writes the record, every field full-capacity and blank-padded. If the file
// stands at its end, the record is appended whatever the number; otherwise it
// goes to record number (a number behind the end appends as well, so the file
// never gets a gap). When no more than 400 bytes are free on the current drive
// nothing is written and ShowNoSpace shows the alert. Returns true when the
// record was written. Afterwards the position stands behind the written record.
// An appended record takes the place of an incomplete last record's bytes,
// which then follow it unchanged. Throws IoError when the seek or the write fails.
bool WriteRecordAt(Console& console, AddressFile& file, const AddressRecord& record, std::uint32_t number);

// Writes the 14 fields in black on light grey at column 18 of their form rows,
// each with its full capacity.
void ShowRecordFields(Console& console, const AddressRecord& record);

// True when the current drive has more than bytes free; false when it has that
// many or fewer, or when the free space cannot be read.
bool HasFreeSpace(DosFileSystem& fs, std::uint32_t bytes);

// The out-of-space alert: high beep, screen saved in slot 5, " Speicher zu klein ! ",
// wait for Esc, slot 5 restored.
void ShowNoSpace(Console& console);

// Sets size to the size of the named file in the current directory, from its
// directory entry; leaves size unchanged when there is no such file.
void FileSizeOnDisk(DosFileSystem& fs, std::string_view name, std::int64_t& size);

}  // namespace brevanto
