// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "platform/platform.h"
#include "platform/printer_kind.h"
#include "records/address_record.h"

namespace brevanto {

// Alt+D in the address editor: prints the address on screen (as the editor
// holds it, with its unsaved changes) or the whole file, normal or on labels,
// as the user picks in the four-item print-mode box.
//
// file_name: the DOS path of the address file for the whole-file print (a name
// alone is taken in the current directory); it is opened for reading on its
// own and closed again, so the editor's open file is not touched. When it
// cannot be opened, the file error alert is shown and nothing is printed.
// The printer not ready, or a write that fails during the job: the printer's
// not-ready report. Esc between two addresses stops the whole-file print.
//
// Afterwards the screen is the same as before (snapshot slot 8), and so are the
// cursor and the current attribute; the record is not changed.
void PrintSingleAddress(Platform& platform, const std::string& file_name, const AddressRecord& record,
                        PrinterKind printer_kind);

}  // namespace brevanto
