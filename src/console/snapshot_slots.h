// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brevanto {

// The console's eleven snapshot slots and whose screen each keeps. A slot is
// named here once for each owner; two owners share one only where an
// enumerator says so, because their screens are never kept at the same time.
enum class SnapshotSlot : int {
  kMainScreen = 0,                      // the main screen, drawn once and restored after every command
  kHelpWindow = 1,                      // beneath the help window
  kExportFormatPickList = kHelpWindow,  // beneath the export-format pick list; help never opens there
  kUnused2 = 2,
  kUnused3 = 3,
  kFieldPickList = 4,              // beneath the sort and search field pick list
  kNoSpaceAlert = 5,               // beneath the address file's alert of a full disk
  kLoginBusyFile = kNoSpaceAlert,  // beneath the login's DOS error box; no address file is open then
  kSearch = 6,                     // beneath the search's prompt and its wait box
  kNotepadEndQuestion = 7,         // beneath the notepad's question before the program ends
  kPrintJob = 8,                   // beneath the single-address and the whole-file print
  kPrintPickList = 9,              // beneath the print pick lists
  kNotepadWindow = 10,             // beneath the notepad's window
};
inline constexpr int kSnapshotSlots = 11;

}  // namespace brevanto
