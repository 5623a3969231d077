// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>

#include "filemanager/dir_entry.h"

namespace brevanto {

inline constexpr int kMaxEntries = 500;              // entries in the list, all scans together
inline constexpr int kMaxDirectories = 100;          // entries the directory scan takes
inline constexpr int kStoredRows = kMaxEntries + 1;  // the entries and the end row

// The rows of the current directory, numbered from 1: the entries, then the end
// row (name "@", the rest empty), then empty rows. One fixed block of rows,
// built again from the file system for every directory shown.
class EntryList {
 public:
  // REQUIRES: 1 <= row <= kStoredRows.
  DirEntry& operator[](int row) { return rows_[static_cast<std::size_t>(row - 1)]; }
  const DirEntry& operator[](int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
  // Any row from 1 on; rows behind the stored ones are empty (the last page
  // reaches beyond them).
  const DirEntry& Row(int row) const;

 private:
  std::array<DirEntry, kStoredRows> rows_{};
};

// Empties every field of every row.
void ClearList(EntryList& list);

// The end row: the first row whose name is "@". A list without one (never left
// by a build) counts as full, with the end row kStoredRows.
int FindEndRow(const EntryList& list);
// Number of entries: the end row minus one.
inline int EntryCount(const EntryList& list) { return FindEndRow(list) - 1; }
// True when row 1 is the end row.
inline bool ListIsEmpty(const EntryList& list) { return list[1].IsEndRow(); }

// Writes the end row at row (entries + 1).
void MarkEndRow(EntryList& list, int row);

// Sorts rows first_row .. end_row - 1 by name with a Hoare quicksort; names are
// compared byte by byte by their CP437 codes, a name that begins another sorts
// first. end_row is the row just behind the range.
void SortEntries(EntryList& list, int end_row, int first_row);

}  // namespace brevanto
