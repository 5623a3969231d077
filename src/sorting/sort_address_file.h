#pragma once
#include <string>

#include "shell/platform.h"

// Sorts the address file of that name (relative to the current directory) by a
// field the user picks, replacing it by its sorted copy.
void SortAddressFile(Platform& platform, const std::string& file_name);
