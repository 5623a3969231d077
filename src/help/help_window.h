// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/platform.h"

namespace brevanto {

// The help codes: which help page a caller opens. The value is the code letter
// of the help system: '0' to '9' and 'A' to 'F' the items of the five menus, the
// small letters the main menu, the editor, appending, the notepad and the file
// manager (the "Verzeichnismaske").
enum class HelpCode : char {
  kNone = 0,
  kOpenFile = '0',
  kNewFile = '1',
  kManageFiles = '2',
  kBackup = '3',
  kRestore = '4',
  kEditFile = '5',
  kAppend = '6',
  kSort = '7',
  kFastcopy = '8',
  kExport = '9',
  kListPrint = 'A',
  kAddressPrint = 'B',
  kChangePassword = 'C',
  kChangeDate = 'D',
  kEnd = 'E',
  kHelp = 'F',
  kMainMenu = 'm',
  kEditor = 'e',
  kAppendForm = 'w',
  kNotepad = 'n',
  kFileManager = 'v',
};

// Shows the help pages of a help code until Esc; the screen is as before
// afterwards. kNone shows nothing.
void ShowHelp(Platform& platform, HelpCode code);

}  // namespace brevanto
