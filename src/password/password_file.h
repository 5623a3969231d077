#pragma once
#include <optional>
#include <string_view>

#include "password/password_record.h"
#include "platform/dos_file_system.h"
#include "platform/record_file.h"

// The password file: records of 256 bytes, of which only record 0 is used.

// Opens the file bound to `file` for reading as a password file: it must open
// and hold at least one whole record. A file shorter than a record holds no
// password and counts as missing (no login can ever succeed on it, so the program
// sends the user to install it anew). Returns 0 when open; otherwise the code of
// the failed open (kSharingViolation while another program writes the file),
// or kReadFault for a file without a whole record, and leaves it closed.
int OpenPasswordFile(RecordFile& file);

// Record 0 read from the start of an open password file; nullopt when it cannot
// be read.
std::optional<PasswordRecord> ReadPasswordRecord(RecordFile& file);

// Writes the password file anew with record 0 alone, in the digest form of
// `password`: through a work file beside it that is written whole, flushed and
// moved over the old file in one step, readable by its owner only. On failure
// the old file stays exactly as it was. Returns 0 or a DOS error code (kWriteFault
// when no digest could be made).
int WritePasswordFile(DosFileSystem& fs, std::string_view path, std::string_view password, const DigestCost& cost);
