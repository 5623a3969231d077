// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/address_file.h"

namespace brevanto {

// The keys of one sort, their order by key, and the new order of the file they give.

// A sort key is the first 10 characters of the field sorted by (all of PLZ, 4,
// and GEBOREN, 8). Since fields are stored blank-padded, the keys of one sort
// all have the same length.
inline constexpr int kSortKeyLength = 10;

// Record number of an unused entry, and the end mark of an OrderTable.
inline constexpr std::int16_t kNoRecord = -1;

struct SortKeyEntry {
  std::string key;
  std::int16_t record = kNoRecord;
};

// The 2000 keys and record numbers of one sort, numbered 1 to 2000. A new table
// has every entry empty, with the record number -1.
class SortKeyTable {
 public:
  static constexpr int kSize = kMaxAddresses;
  // REQUIRES: 1 <= number <= kSize.
  SortKeyEntry& Entry(int number) { return entries_[static_cast<std::size_t>(number - 1)]; }
  const SortKeyEntry& Entry(int number) const { return entries_[static_cast<std::size_t>(number - 1)]; }

 private:
  std::array<SortKeyEntry, kSize> entries_{};
};

// The byte comparison of two keys: character by character as unsigned CP437
// values, the first difference deciding; when one key is the beginning of the
// other, the shorter one is the smaller. No case folding, no rule for umlauts.
bool KeyLess(std::string_view a, std::string_view b);

// Sorts the entries left to right (1-based, inclusive) of the table by key
// (KeyLess), with the middle entry as pivot. The procedure is followed exactly
// because it decides the order in which equal keys come out: the sort is not
// stable (two equal keys alone end exchanged).
// REQUIRES: 1 <= left, right <= SortKeyTable::kSize.
void QuickSortKeys(SortKeyTable& table, int left, int right);

// The new order of an address file: entry k (1 to 2000) is the record number of
// the address that comes k-th; the first -1 (kNoRecord) marks the end.
class OrderTable {
 public:
  static constexpr int kSize = kMaxAddresses;
  OrderTable() { records_.fill(kNoRecord); }
  // REQUIRES: 1 <= k <= kSize.
  std::int16_t& Entry(int k) { return records_[static_cast<std::size_t>(k - 1)]; }
  std::int16_t Entry(int k) const { return records_[static_cast<std::size_t>(k - 1)]; }
  // How many entries stand before the end mark.
  int Count() const;

 private:
  std::array<std::int16_t, kSize> records_{};
};

// Entry k of the order := the record number of entry k of the key table, for every k.
OrderTable OrderOf(const SortKeyTable& keys);

}  // namespace brevanto
