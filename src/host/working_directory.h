// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace brevanto {

// Where brevanto works: the directory that holds its password file (and its
// notepad), which becomes the start directory. A user who types `brevanto` in
// the home directory reaches the working directory that brevanto-setup made.

// $BREVANTO_DIR, else ~/brevanto; empty when neither is known.
std::string DefaultWorkingDirectory();

// Whether the host directory holds a password file (BREVANTO.CFG, its name in
// any case, as the DOS rules read names).
bool HoldsPasswordFile(const std::string& directory);

struct WorkingDirectoryChoice {
  std::string directory;               // where the program starts
  std::vector<std::string> looked_at;  // where a password file was looked for, in order
  bool found = false;                  // the directory holds a password file
};

// named: the directory of --dir, which is taken as it is. Otherwise the
// current directory when it holds a password file, else the default working
// directory when that holds one, else the current directory (the program then
// shows that the password file is missing).
WorkingDirectoryChoice ChooseWorkingDirectory(const std::optional<std::string>& named, const std::string& current,
                                              const std::string& default_directory);

// The German lines for standard error when no password file was found: where
// the program looked and what to run. Names from outside show no control bytes.
std::string NoPasswordFileHint(const WorkingDirectoryChoice& choice, const std::string& default_directory);

}  // namespace brevanto
