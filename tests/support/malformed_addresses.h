// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Address files as another program (or a damaged disk) may leave them: sizes
// that are no multiple of 371, length bytes of 0, below, at and above the
// capacity and 255, and field bytes from the control range and 0xFF. With each
// the file every reader must treat it as: its whole records, every field the
// characters its length byte counts (at most the capacity), blank-padded.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "records/address_record.h"

namespace brevanto {

namespace malformed {

// A number from 0 to n - 1.
inline int Below(std::mt19937& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

// A field byte: printable ASCII, a control byte, 0xFF or anything.
inline std::uint8_t FieldByte(std::mt19937& rng) {
  switch (Below(rng, 5)) {
    case 0:
    case 1: return static_cast<std::uint8_t>(' ' + Below(rng, 95));
    case 2: return static_cast<std::uint8_t>(Below(rng, 32));
    case 3: return 0xFF;
    default: return static_cast<std::uint8_t>(Below(rng, 256));
  }
}

// A length byte for a field of the capacity.
inline std::uint8_t LengthByte(std::mt19937& rng, int capacity) {
  const int choices[] = {0, 1, capacity - 1, capacity, capacity, capacity + 1, 255, Below(rng, 256)};
  return static_cast<std::uint8_t>(choices[Below(rng, 8)]);
}

// One record of random length bytes and field bytes.
inline AddressRecord RandomRecord(std::mt19937& rng) {
  AddressRecord record;
  for (auto& byte : record.bytes) byte = FieldByte(rng);
  for (int n = 1; n <= kFieldCount; ++n) {
    const FieldLayout& f = FieldInfo(n);
    record.bytes[static_cast<std::size_t>(f.offset)] = LengthByte(rng, f.capacity);
  }
  return record;
}

// `records` random records followed by `tail` random bytes (an incomplete record).
inline std::string RandomAddressFile(std::mt19937& rng, int records, int tail) {
  std::string bytes;
  for (int r = 0; r < records; ++r) {
    AddressRecord record = RandomRecord(rng);
    bytes.append(record.bytes.begin(), record.bytes.end());
  }
  for (int i = 0; i < tail; ++i) bytes += static_cast<char>(FieldByte(rng));
  return bytes;
}

// The file's whole records, each field made of the characters its length byte
// counts (at most the capacity) and blanks, with the length byte at the capacity.
// Written here independently of the program's own reading.
inline std::string CanonicalAddressFile(std::string_view bytes) {
  std::string canonical;
  const std::size_t whole = bytes.size() / kAddressRecordSize * kAddressRecordSize;
  for (std::size_t at = 0; at < whole; at += kAddressRecordSize) {
    std::string record(bytes.substr(at, kAddressRecordSize));
    for (int n = 1; n <= kFieldCount; ++n) {
      const FieldLayout& f = FieldInfo(n);
      const auto offset = static_cast<std::size_t>(f.offset);
      const int length = std::min<int>(static_cast<std::uint8_t>(record[offset]), f.capacity);
      for (int i = length; i < f.capacity; ++i) record[offset + 1 + static_cast<std::size_t>(i)] = ' ';
      record[offset] = static_cast<char>(f.capacity);
    }
    canonical += record;
  }
  return canonical;
}

// The sizes worth trying for a file of up to `records` records: every number of
// whole records with no tail, one byte, 370 bytes and a random tail.
struct FileShape {
  int records;
  int tail;
};
inline FileShape RandomShape(std::mt19937& rng, int max_records) {
  const int tails[] = {0, 0, 1, kAddressRecordSize - 1, Below(rng, kAddressRecordSize)};
  return {Below(rng, max_records + 1), tails[Below(rng, 5)]};
}

}  // namespace malformed

}  // namespace brevanto
