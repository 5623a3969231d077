// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_file.h"

#include <algorithm>

#include <sodium.h>

#include "platform/dos_error.h"
#include "platform/safe_rewrite.h"

namespace brevanto {

void WipeText(std::string& text) {
  // Growing to the capacity never reallocates, and makes the whole buffer part
  // of the text, so that all of it may be overwritten.
  text.resize(text.capacity());
  sodium_memzero(text.data(), text.size());
  text.clear();
}

namespace {

constexpr std::size_t kDigestOffset = 1;

// a to z become A to Z; every other byte stays as it is.
char UpperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A plain text as the match compares it: its length, then its characters
// upper-cased, the rest zero.
using PlainKey = std::array<std::uint8_t, kMaxPlainLength + 1>;

void FillPlainKey(PlainKey& key, std::string_view text) {
  key[0] = static_cast<std::uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) key[i + 1] = static_cast<std::uint8_t>(UpperCaseLetter(text[i]));
}

// Compares in constant time, so that how long a refusal takes tells nothing
// about how much of the stored password was right.
bool MatchesPlain(const PasswordRecord& record, std::string_view typed) {
  if (typed.size() > kMaxPlainLength) return false;  // can never be the password
  PlainKey stored{}, given{};
  FillPlainKey(stored, std::string_view(reinterpret_cast<const char*>(record.data()) + 1, record[0]));
  FillPlainKey(given, typed);
  bool match = sodium_memcmp(stored.data(), given.data(), stored.size()) == 0;
  sodium_memzero(stored.data(), stored.size());
  sodium_memzero(given.data(), given.size());
  return match;
}

bool MatchesDigest(const PasswordRecord& record, std::string_view typed) {
  auto first = record.begin() + kDigestOffset;
  auto end = std::find(first, record.end(), 0);
  // A digest without its NUL inside the record is damaged.
  if (end == record.end()) return false;
  SecretText upper(UpperCaseLetters(typed));
  return DigestMatches(std::string(first, end), upper.text);
}

}  // namespace

std::string UpperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCaseLetter(c);
  return upper;
}

std::optional<PasswordRecord> DigestRecordFor(std::string_view password, const DigestCost& cost) {
  SecretText upper(UpperCaseLetters(password));
  std::optional<std::string> digest = DigestOf(upper.text, cost);
  if (!digest || kDigestOffset + digest->size() >= static_cast<std::size_t>(kPasswordRecordSize)) return std::nullopt;
  PasswordRecord record{};
  record[0] = kDigestMarker;
  std::copy(digest->begin(), digest->end(), record.begin() + kDigestOffset);
  return record;
}

bool RecordMatches(const PasswordRecord& record, std::string_view typed) {
  if (record[0] <= kMaxPlainLength) return MatchesPlain(record, typed);
  if (record[0] == kDigestMarker) return MatchesDigest(record, typed);
  return false;
}

void WipeRecord(PasswordRecord& record) { sodium_memzero(record.data(), record.size()); }

int OpenPasswordFile(RecordFile& file) {
  if (int code = file.Open(OpenMode::kRead)) return code;
  if (file.RecordCount() >= 1) return dos::kOk;
  file.Close();
  return dos::kReadFault;
}

std::optional<PasswordRecord> ReadPasswordRecord(RecordFile& file) {
  PasswordRecord record{};
  if (file.Seek(0) != dos::kOk || file.Read(record.data()) != dos::kOk) return std::nullopt;
  return record;
}

int WritePasswordFile(DosFileSystem& fs, std::string_view path, std::string_view password, const DigestCost& cost) {
  std::optional<PasswordRecord> record = DigestRecordFor(password, cost);
  if (!record) return dos::kWriteFault;
  return SafeRewrite(
      fs, path, kPasswordRecordSize, [&](RecordFile& work) { return work.Write(record->data()) == dos::kOk; },
      FileAccess::kOwnerOnly);
}

}  // namespace brevanto
