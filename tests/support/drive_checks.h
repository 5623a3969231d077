// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every file the program leaves on a test drive must look like, whatever
// keys were pressed: the checks of the random-key runs, each returning a list
// of findings (empty when all is well) for a failure message.
#include <map>
#include <string>
#include <vector>

#include "support/temp_drive.h"

namespace brevanto {

// One file found on the drive: its path below the drive's host directory
// ("c/ARCHIV/ALT.QMD") and its bytes.
struct FoundFile {
  std::string path;
  std::string bytes;
};

// Every regular file whose name ends in the extension (".dbf", any case) on
// the drive's roots (C: and the given extra letters), in every directory below.
std::vector<FoundFile> FilesWithExtension(const TempDrive& drive, std::string_view extra_drives,
                                          std::string_view extension);
// The address files: those ending in ".QMD".
std::vector<FoundFile> AddressFilesOn(const TempDrive& drive, std::string_view extra_drives);

// Address files are whole records, and every field of every record has its
// length byte equal to its capacity (what the program writes is well formed).
std::vector<std::string> MalformedAddressFiles(const std::vector<FoundFile>& files);

// Work files that a finished command must not leave behind: "*.$$$", "sort.dat"
// and the deletion's "*.bak", anywhere on the drive.
std::vector<std::string> LeftOverWorkFiles(const TempDrive& drive, std::string_view extra_drives);

// The records of an address file that are not the blank record, in a sorted
// list, so that two files of the same addresses in any order compare equal.
std::vector<std::string> AddressesOf(const std::string& bytes);

}  // namespace brevanto
