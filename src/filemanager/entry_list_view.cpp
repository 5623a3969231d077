// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/entry_list_view.h"

#include <string>

#include "text/cp437.h"

namespace brevanto {

namespace {

// Draws one page of the entry list and moves the highlight bar over it. Page rows are turned into
// list rows by ListRowOf and into screen rows by ScreenRowOf, and plain and highlighted rows share
// WriteFields, so their columns agree. Nothing is remembered between calls: the caller passes the
// page, the bar's row and the row the bar has left. The row helpers write in whatever colours are
// current, so DrawPage and DrawBar set them first.
constexpr int kFirstScreenRow = 5;
constexpr int kRowColumn = 11;
constexpr int kRowWidth = 59;
constexpr int kPathColumn = 13;
constexpr int kPathRow = 4;
constexpr std::size_t kPathWidth = 56;

// Page row 1 lands on screen row 5, page row 15 on screen row 19.
int ScreenRowOf(int row) { return row + kFirstScreenRow - 1; }

// The five fields of a list row at their columns; the end row with a blank name.
void WriteFields(Console& console, const DirEntry& entry, int screen_row) {
  console.WriteAt(13, screen_row, entry.IsEndRow() ? std::string_view{} : entry.name.view());
  console.GotoCell(28, screen_row);
  console.WriteField(entry.size.view(), 6);
  console.GotoCell(38, screen_row);
  console.WriteField(entry.date.view(), 8);
  console.GotoCell(50, screen_row);
  console.WriteField(entry.time.view(), 5);
  console.WriteAt(58, screen_row, entry.kind.view());
}

// The full width is blanked first, because the fields leave gaps between them where an old bar or
// longer name would stay visible.
void DrawPlainRow(Console& console, const EntryList& list, int page, int row) {
  const int screen_row = ScreenRowOf(row);
  console.WriteAt(kRowColumn, screen_row, std::string(kRowWidth, ' '));
  WriteFields(console, list.Row(ListRowOf(page, row)), screen_row);
}

}  // namespace

void DrawPage(Console& console, const EntryList& list, int page, std::string_view directory) {
  console.SetColours(kBlack, kLightGrey);
  console.WriteAt(kPathColumn, kPathRow, std::string(kPathWidth, ' '));
  if (directory.size() <= kPathWidth) {
    console.WriteAt(kPathColumn, kPathRow, directory);
  } else {
    // Three dots and the last 53 characters fill the 56 columns exactly.
    console.WriteAt(kPathColumn, kPathRow, "..." + std::string(directory.substr(directory.size() - kPathWidth + 3)));
  }
  for (int row = 1; row <= kRowsPerPage; ++row) DrawPlainRow(console, list, page, row);
}

void DrawBar(Console& console, const EntryList& list, int page, int row, int old_row) {
  // One mark, 57 blanks and one mark make 59 columns, the width of a plain row, so redrawing a row
  // plainly covers the whole bar.
  static const std::string bar = cp437("»") + std::string(57, ' ') + cp437("«");
  const bool empty = ListIsEmpty(list);
  console.SetColours(kBlack, kGreen);
  if (!empty) {
    console.WriteAt(kRowColumn, ScreenRowOf(row), bar);
    WriteFields(console, list.Row(ListRowOf(page, row)), ScreenRowOf(row));
  }
  // Set before the early return and before the old row is drawn, so that the row loses the green
  // and the caller gets the page's colours back in either case.
  console.SetBackground(kLightGrey);
  if (old_row > kRowsPerPage) old_row = kRowsPerPage;
  if (old_row == 0 || empty) return;
  DrawPlainRow(console, list, page, old_row);
}

void ClearRows(Console& console) {
  const std::string blanks(kRowWidth, ' ');
  for (int row = 1; row <= kRowsPerPage; ++row) console.WriteAt(kRowColumn, ScreenRowOf(row), blanks);
}

void ParkCursor(Console& console) { console.HideCursorAt(68, 21, kLightGrey); }

}  // namespace brevanto
