// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos_file_system.h"
#include "platform/record_file.h"
#include "records/password_digest.h"

namespace brevanto {

// The stored password: the wiping of secret texts, record 0 of the password
// file and its match, and the reading and writing of the file.

// Typed passwords and the copies made of them are wiped from memory as soon as
// they are done with, so that no later look at the process's memory (a core
// dump, a swapped-out page) finds them.

// Overwrites every byte of the string's buffer with zeros (its spare capacity
// too, where an earlier, longer text may linger) and leaves it empty. The wipe
// is not optimised away.
void WipeText(std::string& text);

// A text that is wiped when it goes out of scope. Not copyable: a copy would be
// one more place the secret stands in.
struct SecretText {
  SecretText() = default;
  explicit SecretText(std::string initial) : text(std::move(initial)) {}
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { WipeText(text); }

  std::string text;
};

// Record 0 of the password file, 256 bytes, in one of two forms told apart by
// byte 0:
//   plain form (older files): byte 0 is the length n of the password, 0 to 8;
//     bytes 1..n its characters as typed (any case); the rest means nothing.
//   digest form (what the program writes): byte 0 is kDigestMarker; bytes 1.. the
//     Argon2id digest string of the password in upper case (password_digest.h),
//     which holds its own salt, ended by a NUL; every byte after it is zero.
// Any other byte 0 above 8 is a form the program does not know: it matches no
// password at all.
inline constexpr int kPasswordRecordSize = 256;
inline constexpr std::size_t kMaxPlainLength = 8;
inline constexpr std::uint8_t kDigestMarker = 0x41;  // 'A' for Argon2id

using PasswordRecord = std::array<std::uint8_t, kPasswordRecordSize>;

// Upper case as the password match knows it: a to z become A to Z; every other
// byte (umlauts included) stays as it is.
std::string UpperCaseLetters(std::string_view text);

// The digest form of a password (upper-cased here); nullopt when no digest
// could be made.
std::optional<PasswordRecord> DigestRecordFor(std::string_view password, const DigestCost& cost);

// Whether the typed text is the password the record holds: the typed text in
// upper case gives the stored digest, or equals the stored plain text in upper case.
bool RecordMatches(const PasswordRecord& record, std::string_view typed);

// Overwrites the record with zeros (a plain-form record holds the password).
void WipeRecord(PasswordRecord& record);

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

}  // namespace brevanto
