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
// The mode the file manager runs in, and how it was left.
enum class FileManagerMode {
  kLaden,          // on entry: directories and address files, to open one
  kDateien,        // on entry: directories and all files
  kFcopy,          // on entry: directories only, F10 chooses one
  kVerzeichnisse,  // on return: F10 chose a directory in kFcopy
  kEsc,            // on return: left with Esc
};

// It returns in three ways:
//   Esc: mode becomes kEsc; name holds what the last Return put there.
//   Return on an address file in kLaden: name is its row name exactly as
//     listed, the base name padded with blanks ("ABC     .QMD"); mode stays.
//   F10 in kFcopy: name is the full path of the current directory ("C:\DATA"),
//     mode becomes kVerzeichnisse.
// Directory and drive changes made inside stay in force afterwards. Draws over
// columns 9 to 71 of rows 2 to 24 and leaves the rest; the caller restores its
// screen.
void FileManager(Platform& platform, std::string& name, FileManagerMode& mode);

}  // namespace brevanto
