// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "platform/platform.h"

namespace brevanto {

// Fastcopy: copies the open address file into a directory the user picks in the
// file manager (directories only, F10 starts the copy), under the same file
// name. name: the file name as the main loop keeps it (possibly with the blanks
// of a list name, or with a path typed when the file was made: only its last
// component names the copy); path: the full path it was opened under. The banner on row 1
// stays while the file manager runs. Esc in the file manager copies nothing and
// leaves the current directory where the user went; otherwise the current
// directory is changed back afterwards. The caller restores its screen.
void FastCopy(Platform& platform, std::string_view name, std::string_view path);

}  // namespace brevanto
