// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/export_writer.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "records/address_file.h"

namespace brevanto {

// The dBASE III table (".dbf") without memo fields: a 481-byte header (32 bytes
// of main header, 14 field descriptors of 32 bytes, the byte 13), then one
// 358-byte record per address in file order, no end-of-file byte. Every address
// field is a character column of the field's capacity, in field order.
inline constexpr std::size_t kDbaseHeaderSize = 481;
inline constexpr std::size_t kDbaseRecordSize = 358;

// The year byte of the header's date: the year minus 1900, and when that is more
// than 100, minus a further 100 (1995 gives 95, 2000 100, 2001 1, 2024 24).
std::uint8_t DbaseYearByte(int year);

// The header for a table of record_count records exported on date: version 3,
// the date as year byte, month, day, the record count (32 bits), header and
// record size (16 bits), all little-endian; then the descriptors: name filled
// with bytes 0, "C", the displacement value (the column's offset in the record
// plus 4: 5 for the first column at offset 1), the length, 0 decimals, work
// area 1.
std::string DbaseHeader(std::uint32_t record_count, const CalendarDate& date);

// One record: the deletion flag 0, then the 14 fields, each the characters of
// its column's length by position in the record, whatever the field's length
// byte says, in code page 437.
std::string DbaseRecord(const AddressRecord& record);

// The dBASE format for the export writer, its header dated with date.
ExportFormat DbaseFormat(const CalendarDate& date);

// The dBASE export of the address file to its ".dbf" file, dated with today's
// date of the platform's clock; reports its failures and closes the address
// file (WriteExportFile).
void ExportDbase(Platform& platform, AddressFile& addresses, std::string_view file_name);

}  // namespace brevanto
