// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "records/address_file.h"
#include "records/address_record.h"

namespace brevanto {

enum class DeleteOutcome {
  kKept,         // declined, or the file could not be rewritten: nothing changed
  kDeleted,      // the record buffer holds the address to show next
  kFileEmptied,  // the only address was deleted; the file is open and empty
};

// Alt+L in the address editor: asks "  Adresse löschen ?  " and, on a
// lower-case "j" alone, removes the current address (number `current`, 1-based,
// the record current - 1) from the file. The other addresses are copied in their order to a
// work file beside it (its name with ".bak" for the extension), which is
// flushed and then renamed over the address file in one step.
//
// If a record cannot be copied (no more than 400 bytes free, or a failed read or
// write), the work file is dropped, the address file stays exactly as it was,
// the user is told (" Speicher zu klein ! ", or the DOS error report), and the
// record buffer keeps the current address with its unsaved changes.
//
// Afterwards the file is open, and the record buffer and `current` are the
// address to show: after a deletion the one that followed the deleted address,
// or the new last one (current 0 when the file is emptied); otherwise they are
// as before. The caller redraws the screen. Throws IoError when closing the file before
// the copy fails (it reports writes that never reached the disk), when the
// rewritten file cannot be opened again, or when a seek fails.
DeleteOutcome DeleteCurrentAddress(Platform& platform, AddressFile& file, AddressRecord& record,
                                   std::uint32_t& current);

// The work file of the deletion: "C:\DATEN\PRIVAT.QMD" gives "C:\DATEN\PRIVAT.bak".
std::string DeletionWorkFileName(std::string_view path);

}  // namespace brevanto
