#pragma once
#include "sorting/sort_key_table.h"

// Sorts the entries left to right (1-based, inclusive) of the table by key
// (KeyLess), with the middle entry as pivot. The procedure is followed exactly
// because it decides the order in which equal keys come out: the sort is not
// stable (two equal keys alone end exchanged).
// REQUIRES: 1 <= left, right <= SortKeyTable::kSize.
void QuickSortKeys(SortKeyTable& table, int left, int right);
