#pragma once
#include <string>

#include "platform/platform.h"

// The file manager: the list of the current directory in the frame
// " Inhaltsverzeichnis ", where the user moves, enters directories with Return,
// changes the drive and runs the file commands (Alt+A, Alt+C, Alt+D, Alt+U,
// Alt+L, Shift+F1), with help on F1.
//
// mode on entry: "laden" (directories and address files, to open one),
// "dateien" (directories and all files) or "fcopy" (directories only, F10
// chooses one). It returns in three ways:
//   Esc: mode becomes "esc"; name holds what the last Return put there.
//   Return on an address file in "laden": name is its row name exactly as
//     listed, the base name padded with blanks ("ABC     .QMD"); mode stays.
//   F10 in "fcopy": name is the full path of the current directory ("C:\DATA"),
//     mode becomes "verzeichnisse".
// Directory and drive changes made inside stay in force afterwards. Draws over
// columns 9 to 71 of rows 2 to 24 and leaves the rest; the caller restores its
// screen.
void FileManager(Platform& platform, std::string& name, std::string& mode);
