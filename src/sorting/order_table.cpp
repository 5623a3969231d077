/*
 * Reduces a key table to its record numbers; Count stops at the first kNoRecord, or at kSize when
 * full.
 */
#include "sorting/order_table.h"

int OrderTable::Count() const {
  int k = 0;
  while (k < kSize && records_[static_cast<std::size_t>(k)] != kNoRecord) ++k;
  return k;
}

OrderTable OrderOf(const SortKeyTable& keys) {
  OrderTable order;
  for (int k = 1; k <= OrderTable::kSize; ++k) order.Entry(k) = keys.Entry(k).record;
  return order;
}
