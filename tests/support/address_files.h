// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Address files for tests: records made from UTF-8 field texts, the bytes of a
// file of them, and the records of a file read back.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/address_record.h"
#include "text/cp437.h"

namespace brevanto {

namespace address_files {

// An address from UTF-8 field texts (field number, text); the other fields blank.
inline AddressRecord Address(std::initializer_list<std::pair<int, std::string_view>> fields) {
  AddressRecord record = MakeBlankRecord();
  for (const auto& [number, text] : fields) SetField(record, number, cp437(text));
  return record;
}

// An address with only its NAME set.
inline AddressRecord Named(std::string_view name) { return Address({{kName, name}}); }

inline std::string FileBytes(const std::vector<AddressRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes.append(r.bytes.begin(), r.bytes.end());
  return bytes;
}

// The whole records of a file's bytes.
inline std::vector<AddressRecord> RecordsOf(std::string_view bytes) {
  std::vector<AddressRecord> records(bytes.size() / kAddressRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i)
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kAddressRecordSize), kAddressRecordSize,
                records[i].bytes.begin());
  return records;
}

// One field of every record of a file's bytes, trailing blanks removed, in UTF-8.
inline std::vector<std::string> FieldOfEach(std::string_view bytes, int field) {
  std::vector<std::string> texts;
  for (const auto& r : RecordsOf(bytes)) {
    std::string text = StoredField(r, field);
    text.erase(text.find_last_not_of(' ') + 1);
    texts.push_back(Utf8FromCp437(text));
  }
  return texts;
}

}  // namespace address_files

}  // namespace brevanto
