// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brevanto {

// One address: 14 length-prefixed, blank-padded CP437 text fields in 371 bytes.
// Fields are numbered 1..14 in the order of the form on screen; their order in
// the record is another one and belongs to the file format.
inline constexpr int kAddressRecordSize = 371;
inline constexpr int kFieldCount = 14;

enum FieldNumber : int {
  kTitel = 1,
  kName,
  kVorname,
  kStrasse,
  kPlz,
  kOrt,
  kTelPriv,
  kGeboren,
  kFirma,
  kBeruf,
  kFax,
  kTelBeruf,
  kBemerk1,
  kBemerk2,
};

struct FieldLayout {
  const char* name;  // the field's name, as in dBASE column names: "TITEL", ...
  int capacity;      // characters
  int offset;        // byte offset of the length byte in the record
  int form_row;      // row of the address form
};

// Layout of field 1..14.
const FieldLayout& FieldInfo(int number);

struct AddressRecord {
  std::array<std::uint8_t, kAddressRecordSize> bytes{};
};

// Every field blanks to its capacity, every length byte equal to the capacity.
void BlankRecord(AddressRecord& record);
AddressRecord MakeBlankRecord();

// The field as stored: the characters its length byte counts, never more than the
// capacity (a length byte above the capacity reads as the capacity).
std::string StoredField(const AddressRecord& record, int number);
// The same characters as StoredField, as a view into the record.
std::string_view StoredFieldView(const AddressRecord& record, int number);
// All capacity characters of the field, whatever its length byte says.
std::string FullField(const AddressRecord& record, int number);
// Stores a text blank-padded (or cut) to the capacity; the length byte becomes the capacity.
void SetField(AddressRecord& record, int number, std::string_view text);
// Makes every field full-capacity: a short field is padded with blanks behind its
// text, so that what the program writes back is always well formed.
void NormaliseRecord(AddressRecord& record);

}  // namespace brevanto
