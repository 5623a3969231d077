#pragma once
#include <array>
#include <cstdint>

#include "sorting/sort_key_table.h"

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
