/*
 * Builds and checks the 256-byte password record, folding both sides to upper case so that the
 * case typed does not matter. RecordMatches picks the comparison by byte 0, and DigestRecordFor
 * lays out the form that MatchesDigest takes apart again.
 */
#include "password/password_record.h"

#include <algorithm>

namespace {

constexpr std::size_t kDigestOffset = 1;

bool MatchesPlain(const PasswordRecord& record, std::string_view typed) {
  // A length of 3 takes bytes 1 to 3; a length of 0 gives an empty text, which an empty entry
  // alone matches.
  std::string stored(record.begin() + 1, record.begin() + 1 + record[0]);
  return UpperCaseLetters(stored) == UpperCaseLetters(typed);
}

bool MatchesDigest(const PasswordRecord& record, std::string_view typed) {
  auto first = record.begin() + kDigestOffset;
  auto end = std::find(first, record.end(), 0);
  // A digest without its NUL inside the record is damaged.
  if (end == record.end()) return false;
  return DigestMatches(std::string(first, end), UpperCaseLetters(typed));
}

}  // namespace

std::string UpperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::optional<PasswordRecord> DigestRecordFor(std::string_view password, const DigestCost& cost) {
  std::optional<std::string> digest = DigestOf(UpperCaseLetters(password), cost);
  // One byte must stay zero as the NUL: a digest of 254 characters gives 1 + 254 = 255 and fits,
  // one of 255 gives 256 and is refused.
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
