// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_manager_navigation.h"

#include "console/message_boxes.h"
#include "platform/dos_file_system.h"

namespace brevanto {

namespace {

// Moves the bar through the paged list by changing page and row in the session. A step within a
// page repaints only the bar, while a change of page draws everything through ShowPage. Limits are
// checked before page changes, so a refused key leaves the position alone.
constexpr int kLastPagingPage = 33;

void Refuse(FileManagerSession& s) { LowBeep(s.platform.console); }

// The page drawn anew with the bar on the session's row.
void ShowPage(FileManagerSession& s) {
  Console& console = s.platform.console;
  ClearRows(console);
  DrawPage(console, s.list, s.page, s.platform.files.CurrentDirectory());
  // Rows count from 1, so 0 names no earlier bar row to restore.
  DrawBar(console, s.list, s.page, s.row, 0);
}

}  // namespace

// With 29 entries the end row is row 30 and this gives 2; with 30 entries it gives 3.
int LastPage(int count) { return (count + 1 + kRowsPerPage - 1) / kRowsPerPage; }

void MoveDown(FileManagerSession& s) {
  // With 20 entries, page 2 holds five, so Down is refused from row 5 on.
  if (s.count - (s.page - 1) * kRowsPerPage <= s.row) return Refuse(s);
  if (s.row == kRowsPerPage) {
    PageDown(s);
    return;
  }
  ++s.row;
  DrawBar(s.platform.console, s.list, s.page, s.row, s.row - 1);
}

void MoveUp(FileManagerSession& s) {
  if (s.row > 1) {
    --s.row;
    DrawBar(s.platform.console, s.list, s.page, s.row, s.row + 1);
  } else if (s.page == 1) {
    Refuse(s);
  } else {
    // Set first, because PageUp keeps row 15 and turns any other row into 1.
    s.row = kRowsPerPage;
    PageUp(s);
  }
}

void PageUp(FileManagerSession& s) {
  if (s.page == 1) return Refuse(s);
  --s.page;
  if (s.row != kRowsPerPage) s.row = 1;
  ShowPage(s);
}

bool PageDown(FileManagerSession& s) {
  if (s.page == kLastPagingPage || kRowsPerPage * s.page >= s.count + 1) {
    Refuse(s);
    return false;
  }
  ++s.page;
  s.row = 1;
  ShowPage(s);
  return true;
}

void MoveHome(FileManagerSession& s) {
  if (s.page <= 1) return Refuse(s);
  s.page = 1;
  LowBeep(s.platform.console);
  s.row = 1;
  ShowPage(s);
}

void MoveEnd(FileManagerSession& s) {
  if (s.page == kLastPagingPage || kRowsPerPage * s.page >= s.count + 1) return Refuse(s);
  s.page = LastPage(s.count);
  LowBeep(s.platform.console);
  s.row = 1;
  ShowPage(s);
}

}  // namespace brevanto
