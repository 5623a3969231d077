/*
 * Sorts part of the key table in place by recursive partitioning.
 */
#include "sorting/quick_sort_keys.h"

#include <utility>

void QuickSortKeys(SortKeyTable& table, int left, int right) {
  int i = left;
  int j = right;
  // The pivot is a copy, because the swaps may move its entry while keys are still compared with
  // it.
  const SortKeyEntry x = table.Entry((left + right) / 2);
  do {
    while (KeyLess(table.Entry(i).key, x.key)) ++i;
    while (KeyLess(x.key, table.Entry(j).key)) --j;
    if (i <= j) {
      std::swap(table.Entry(i), table.Entry(j));
      ++i;
      --j;
    }
  } while (i <= j);
  if (left < j) QuickSortKeys(table, left, j);
  if (i < right) QuickSortKeys(table, i, right);
}
