// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "filemanager/entry_list.h"
#include "platform/dos_file_system.h"

namespace brevanto {

// The three scans that fill the list from the current directory of the current
// drive. Each row shows an entry under its DOS name (host names that are no 8.3
// names come as the file system's aliases, which open their entries again).
// Enumeration failures end a scan quietly; the rows found stay, followed by the
// end row. Byte totals are 64-bit, so that large files cannot overflow them.

// Clears the list and fills it with the subdirectories (not hidden or system
// ones, never "."), at most kMaxDirectories; byte_total gets the sum of their sizes.
void ScanDirectories(DosFileSystem& files, EntryList& list, std::int64_t& byte_total);

// Append after the entries already in the list (from its end row on), up to
// kMaxEntries in all: the address files (extension exactly ".QMD"), or every
// entry that is not a directory, hidden and system files included. byte_total
// gets the sum of the sizes of the entries appended.
// REQUIRES: the list has its end row (ScanDirectories ran before).
void ScanAddressFiles(DosFileSystem& files, EntryList& list, std::int64_t& byte_total);
void ScanAllFiles(DosFileSystem& files, EntryList& list, std::int64_t& byte_total);

// The search pattern for every name of a directory: "C:\*.*" for a root,
// "C:\DATEN\*.*" below it.
std::string SearchPatternFor(std::string_view directory);

// The row of one entry: the name padded for display (".." unpadded), the size,
// date dd.mm.yy and time hh:mm; the kind stays for the scan to set.
void FillRow(DirEntry& row, const DosDirEntry& entry);

}  // namespace brevanto
