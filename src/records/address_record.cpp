// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/address_record.h"

#include <algorithm>

namespace brevanto {

namespace {

// Translates between the fixed 371-byte record and the texts of its 14 fields. Each accessor takes
// a field number, finds capacity and offset in this table through FieldInfo, and works on the
// length byte at the offset and the characters behind it. Sorted by offset the fields leave no
// gap: PLZ takes bytes 0 to 4, GEBOREN 5 to 13, and BEMERK2 ends at byte 370.
constexpr std::array<FieldLayout, kFieldCount> kFields = {{
    {"TITEL", 15, 14, 7},
    {"NAME", 30, 165, 8},
    {"VORNAME", 30, 196, 9},
    {"STRASSE", 30, 227, 10},
    {"PLZ", 4, 0, 11},
    {"ORT", 30, 72, 12},
    {"TELPRIV", 20, 30, 13},
    {"GEBOREN", 8, 5, 14},
    {"FIRMA", 30, 134, 15},
    {"BERUF", 30, 258, 16},
    {"FAX", 30, 103, 17},
    {"TELBERUF", 20, 51, 18},
    {"BEMERK1", 40, 289, 19},
    {"BEMERK2", 40, 330, 20},
}};

}  // namespace

// Throws std::out_of_range for a number outside 1 to 14; 0 wraps to a huge index, which at()
// rejects as well.
const FieldLayout& FieldInfo(int number) { return kFields.at(static_cast<std::size_t>(number - 1)); }

void BlankRecord(AddressRecord& record) {
  // The fill overwrites the length bytes too, so they have to be set after it.
  record.bytes.fill(' ');
  for (const auto& f : kFields) record.bytes[f.offset] = static_cast<std::uint8_t>(f.capacity);
}

AddressRecord MakeBlankRecord() {
  AddressRecord record;
  BlankRecord(record);
  return record;
}

std::string StoredField(const AddressRecord& record, int number) {
  return std::string(StoredFieldView(record, number));
}

// The view points into the record, so it must not outlive it.
std::string_view StoredFieldView(const AddressRecord& record, int number) {
  const auto& f = FieldInfo(number);
  const int length = std::min<int>(record.bytes[f.offset], f.capacity);
  return {reinterpret_cast<const char*>(record.bytes.data()) + f.offset + 1, static_cast<std::size_t>(length)};
}

std::string FullField(const AddressRecord& record, int number) {
  const auto& f = FieldInfo(number);
  return std::string(record.bytes.begin() + f.offset + 1, record.bytes.begin() + f.offset + 1 + f.capacity);
}

void SetField(AddressRecord& record, int number, std::string_view text) {
  const auto& f = FieldInfo(number);
  record.bytes[f.offset] = static_cast<std::uint8_t>(f.capacity);
  const std::size_t kept = std::min<std::size_t>(text.size(), static_cast<std::size_t>(f.capacity));
  std::uint8_t* field = record.bytes.data() + f.offset + 1;
  std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), kept, field);
  std::fill(field + kept, field + f.capacity, static_cast<std::uint8_t>(' '));
}

void NormaliseRecord(AddressRecord& record) {
  // In place: the stored characters stay, the rest of the field is blanked.
  for (int n = 1; n <= kFieldCount; ++n) {
    const auto& f = FieldInfo(n);
    // Has to be read before the next line overwrites it: a PLZ with length 2 and the characters
    // "12xy" ends up with length 4 and "12" followed by two blanks.
    const int length = std::min<int>(record.bytes[f.offset], f.capacity);
    record.bytes[f.offset] = static_cast<std::uint8_t>(f.capacity);
    std::fill(record.bytes.begin() + f.offset + 1 + length, record.bytes.begin() + f.offset + 1 + f.capacity, ' ');
  }
}

}  // namespace brevanto
