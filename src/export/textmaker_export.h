// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "export/export_writer.h"
#include "platform/platform.h"
#include "records/address_file.h"

namespace brevanto {

// The TextMaker mail-merge file (".tm"): one line per address in file order,
// each ending in CR LF; no header line and no end-of-file byte.

// The line of one address: 13 fields, each in double quotes, separated by
// commas: TITEL, an empty field, NAME, an empty field, VORNAME, STRASSE, PLZ,
// ORT, TELPRIV, FAX, TELBERUF, and BEMERK1 and BEMERK2 cut to 38 characters.
// Each field is its text as its length byte counts it (at most the capacity),
// stored blanks included; quotes and commas inside a field are written as they are. One more quote follows the last
// field, then CR LF.
std::string TextMakerLine(const AddressRecord& record);

// The TextMaker format for the export writer.
ExportFormat TextMakerFormat();

// The TextMaker export of the address file to its ".tm" file; reports its
// failures and closes the address file (WriteExportFile).
void ExportTextMaker(Platform& platform, AddressFile& addresses, std::string_view file_name);

}  // namespace brevanto
