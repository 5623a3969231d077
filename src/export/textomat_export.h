// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/export_writer.h"
#include "platform/platform.h"
#include "records/address_file.h"

namespace brevanto {

// The Textomat PC data file (".dat"): the byte 255, a count block, then one block
// per address in file order; no line ends and no end-of-file byte, so n
// addresses give 1 + 116 * (n + 1) bytes.
inline constexpr std::size_t kTextomatBlockSize = 116;

// The byte 255 followed by the count block: the number of addresses in decimal
// digits without leading zeros from the block's first byte, bytes 0 behind them.
// REQUIRES: record_count >= 0.
std::string TextomatHead(std::int64_t record_count);

// The block of one address: TITEL (5 characters), NAME (16) and VORNAME (12)
// without a byte between them, STRASSE (24), PLZ (4), ORT (19) and TELPRIV (20),
// each the field's first characters by position (its length byte is not
// looked at), bytes 0 between the fields,
// blanks at offsets 105 to 113 and bytes 0 at 114 and 115.
std::string TextomatBlock(const AddressRecord& record);

// The Textomat PC format for the export writer.
ExportFormat TextomatFormat();

// The Textomat PC export of the address file to its ".dat" file; reports its
// failures and closes the address file (WriteExportFile).
void ExportTextomat(Platform& platform, AddressFile& addresses, std::string_view file_name);

}  // namespace brevanto
