// SPDX-License-Identifier: GPL-3.0-or-later
#include "sorting/sort_keys.h"

#include <algorithm>
#include <utility>

namespace brevanto {

// Sorts keys bytewise and yields the new record order: QuickSortKeys rearranges the table through
// KeyLess, then OrderOf takes out the record numbers.
bool KeyLess(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

void QuickSortKeys(SortKeyTable& table, int left, int right) {
  int i = left;
  int j = right;
  // A copy, because the swaps can move the middle entry while both scans still compare with it.
  const SortKeyEntry x = table.Entry((left + right) / 2);
  do {
    while (KeyLess(table.Entry(i).key, x.key)) ++i;
    while (KeyLess(x.key, table.Entry(j).key)) --j;
    // With i == j the swap changes nothing, but both must still move or the loop never ends.
    if (i <= j) {
      std::swap(table.Entry(i), table.Entry(j));
      ++i;
      --j;
    }
  } while (i <= j);
  if (left < j) QuickSortKeys(table, left, j);
  if (i < right) QuickSortKeys(table, i, right);
}

int OrderTable::Count() const {
  int k = 0;
  while (k < kSize && records_[static_cast<std::size_t>(k)] != kNoRecord) ++k;
  return k;
}

OrderTable OrderOf(const SortKeyTable& keys) {
  OrderTable order;
  // Unused entries hold kNoRecord, so copying them sets the end mark.
  for (int k = 1; k <= OrderTable::kSize; ++k) order.Entry(k) = keys.Entry(k).record;
  return order;
}

}  // namespace brevanto
