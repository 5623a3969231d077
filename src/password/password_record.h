#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "password/digest/password_digest.h"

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
