// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/platform.h"
#include "platform/printer_kind.h"
#include "records/address_file.h"
#include "records/address_record.h"

namespace brevanto {

// Alt+D in the address editor: prints the address on screen (as the editor
// holds it, with its unsaved changes) or the whole file, normal or on labels,
// as the user picks in the four-item print-mode box.
//
// file: the editor's address file, open, which the whole-file print reads
// from its first record to its last (a file only bound to its path is opened
// for reading and left open). When it cannot be opened, the file error alert
// is shown and nothing is printed.
// The printer not ready, or a write that fails during the job: the printer's
// not-ready report. Esc between two addresses stops the whole-file print.
//
// Afterwards the screen is the same as before (snapshot slot 8), and so are the
// cursor and the current attribute; the record is not changed.
void PrintSingleAddress(Platform& platform, AddressFile& file, const AddressRecord& record, PrinterKind printer_kind);

}  // namespace brevanto
