// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/entry_list.h"

#include <utility>

namespace brevanto {

namespace {

// Byte order of the CP437 codes (unsigned), the shorter name first on a tie.
bool NameLess(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Where char is signed, codes above 127 would be negative and sort before the letters without
    // these casts.
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

void Quicksort(EntryList& list, int left, int right) {
  int i = left, j = right;
  // A copy, not a reference: the swaps below may move the row it was taken from.
  const DirEntry pivot = list[(left + right) / 2];
  do {
    while (NameLess(list[i].name.view(), pivot.name.view())) ++i;
    while (NameLess(pivot.name.view(), list[j].name.view())) --j;
    // Equal indices are swapped and stepped too; otherwise the loop would not end when both stop
    // on the same row.
    if (i <= j) {
      std::swap(list[i], list[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (left < j) Quicksort(list, left, j);
  if (i < right) Quicksort(list, i, right);
}

}  // namespace

const DirEntry& EntryList::Row(int row) const {
  static const DirEntry kEmpty{};
  if (row < 1 || row > kStoredRows) return kEmpty;
  return (*this)[row];
}

void ClearList(EntryList& list) {
  for (int row = 1; row <= kStoredRows; ++row) list[row].Clear();
}

int FindEndRow(const EntryList& list) {
  for (int row = 1; row <= kStoredRows; ++row)
    if (list[row].IsEndRow()) return row;
  return kStoredRows;
}

void MarkEndRow(EntryList& list, int row) {
  // Clearing first removes the size, date and kind an earlier entry may have left in this row.
  list[row].Clear();
  list[row].name = kEndRowName;
}

void SortEntries(EntryList& list, int end_row, int first_row) {
  // Besides saving work, this keeps an empty range out of Quicksort: first_row 1 and end_row 1
  // would give the pivot index (1 + 0) / 2 = 0, which lies before the first row.
  if (end_row - first_row < 2) return;
  Quicksort(list, first_row, end_row - 1);
}

}  // namespace brevanto
