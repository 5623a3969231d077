// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "platform/platform.h"

namespace brevanto {

// The file manager: the list of the current directory in the frame
// " Inhaltsverzeichnis ", where the user moves, enters directories with Return,
// changes the drive and runs the file commands (Alt+A, Alt+C, Alt+D, Alt+U,
// Alt+L, Shift+F1), with help on F1.
//
// What the file manager is for, as its caller asks.
enum class FileManagerMode {
  kLaden,    // directories and address files, to open one
  kDateien,  // directories and all files
  kFcopy,    // directories only, F10 chooses one (the target of Fastcopy)
};

// How the file manager was left.
enum class FileManagerResult {
  kEsc,              // Esc: name holds what the last Return put there
  kAddressFile,      // Return on an address file in kLaden
  kDirectoryChosen,  // F10 in kFcopy
};

// It returns in three ways:
//   Esc: kEsc; name holds what the last Return put there.
//   Return on an address file in kLaden: kAddressFile; name is its row name
//     exactly as listed, the base name padded with blanks ("ABC     .QMD").
//   F10 in kFcopy: kDirectoryChosen; name is the full path of the current
//     directory ("C:\DATA").
// Directory and drive changes made inside stay in force afterwards. Draws over
// columns 9 to 71 of rows 2 to 24 and leaves the rest; the caller restores its
// screen.
FileManagerResult FileManager(Platform& platform, std::string& name, FileManagerMode mode);

}  // namespace brevanto
