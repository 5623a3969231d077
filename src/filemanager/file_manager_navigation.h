// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "filemanager/file_manager_session.h"

namespace brevanto {

// The navigation keys of the list. A key that cannot move sounds the low beep
// and changes nothing. Paging stops at page 33 (End can reach page 34 when the
// list is nearly full, the page of its end row).
void MoveDown(FileManagerSession& s);
void MoveUp(FileManagerSession& s);
void PageUp(FileManagerSession& s);
// Returns true when it moved to the next page.
bool PageDown(FileManagerSession& s);
void MoveHome(FileManagerSession& s);
void MoveEnd(FileManagerSession& s);

// The page that holds the end row: (count + 1) / 15 rounded up.
int LastPage(int count);

}  // namespace brevanto
