// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "records/address_file.h"

namespace brevanto {

// What one export format contributes to the writer: the extension of its file,
// the bytes in front of the first address (given the number of addresses; may be
// empty) and the bytes of one address. The record is given as the file holds it,
// its length bytes unchecked: a field's characters by position are FullField, its
// text as the length byte counts is StoredField.
struct ExportFormat {
  std::string_view extension;
  std::function<std::string(std::int64_t record_count)> head;
  std::function<std::string(const AddressRecord& record)> record;
};

// The whole export of an address file in a format: the head, then every
// address read in file order and handed to the format unchanged. The
// address file may stand open (it is read from its first record on) or closed
// (it is opened for reading); it stays open. Returns 0, or the DOS error code
// of the open, seek or read that failed.
int ExportBytes(AddressFile& addresses, const ExportFormat& format, std::string& bytes);

// Writes the export of an address file in a format and closes the address file.
// The address file may stand open (it is read from its first record on) or
// closed (it is opened for reading). Every address is read in file order and
// handed to the format unchanged.
//
// The export file is named by ExportFileName and lies in the current directory.
// It is written whole into a work file beside it (WorkFileNameFor: the name with
// the extension "$$$", made by CreateWorkFile), flushed to the disk, and only
// then moved over an earlier file of that name in one atomic step; an earlier
// "file" that is a link is refused, as is a link under the work file's name,
// and an earlier file another program has open (kSharingViolation, before
// anything is written). The sequence is SafeRewriteBytes's.
// When the work file cannot be created or
// written, an address cannot be read, or the move fails, the work file is
// erased, an earlier export stays exactly as it was, and the failure is shown
// with the DOS error report (low beep, the "Dos-Fehler" box, wait for Esc).
// An address file with an incomplete last record (its size no multiple of
// 371 bytes, as another program may leave it) exports its whole addresses;
// those bytes are no address, go into no format, and stay in the address
// file: afterwards the user is told so (high beep, a note of how many bytes
// were left out, wait for Esc).
// Returns 0, or the DOS error code that was reported.
int WriteExportFile(Platform& platform, AddressFile& addresses, std::string_view file_name, const ExportFormat& format);

}  // namespace brevanto
