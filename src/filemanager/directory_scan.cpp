// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/directory_scan.h"

#include <cstdio>

namespace brevanto {

namespace {

// Turns the file system's enumeration of the current directory into display rows of the shared
// list. The directory scan clears the list and fills it from row 1; a file scan then continues at
// the end row left there, so the directory scan has to run first. Entries a scan does not want are
// skipped without using up a row. The rest are formatted by FillRow, get their kind from the scan,
// and are closed off by a new end row.
constexpr int kPaddedBaseLength = 8;

// The remainder cuts a full year to its last two digits: 2024 gives "24", while 5 gives "05".
std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// The part from the first dot on, dot included: "BRIEF.QMD" gives ".QMD", a name without a dot
// gives nothing. For ".." it would give the whole name, which is why FillRow treats that name
// apart.
std::string_view Extension(std::string_view name) {
  const std::size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

enum class FileScan { kAddressFiles, kAllFiles };

void ScanFiles(DosFileSystem& files, EntryList& list, std::int64_t& byte_total, FileScan which) {
  byte_total = 0;
  // The first appended entry overwrites the old end row, so no "@" row is left between directories
  // and files.
  int row = FindEndRow(list);
  DirectorySearch search = files.Find(SearchPatternFor(files.CurrentDirectory()), kAttrAnyFile);
  DosDirEntry entry;
  // Stopping at kMaxEntries keeps the last stored row free: with 500 entries row ends at 501,
  // where the end row still fits.
  while (row <= kMaxEntries && search.Next(entry) == 0) {
    if (entry.attributes & kAttrDirectory) continue;
    const bool address_file = Extension(entry.name) == ".QMD";
    if (which == FileScan::kAddressFiles && !address_file) continue;
    DirEntry& target = list[row++];
    FillRow(target, entry);
    target.kind = address_file ? kAddressFileKind : std::string_view{};
    byte_total += static_cast<std::int64_t>(entry.size);
  }
  MarkEndRow(list, row);
}

}  // namespace

std::string SearchPatternFor(std::string_view directory) {
  std::string pattern(directory);
  if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
  return pattern + "*.*";
}

void FillRow(DirEntry& row, const DosDirEntry& entry) {
  const std::string_view name = entry.name;
  if (name == kParentName) {
    row.name = name;
  } else {
    const std::string_view extension = Extension(name);
    std::string base(name.substr(0, name.size() - extension.size()));
    if (base.size() < kPaddedBaseLength) base.resize(kPaddedBaseLength, ' ');
    row.name = base + std::string(extension);
  }
  const std::string size = std::to_string(entry.size);
  row.size = size;  // a number of more than 8 digits keeps its first 8
  const DosDateTime& t = entry.modified;
  row.date = TwoDigits(t.day) + "." + TwoDigits(t.month) + "." + TwoDigits(t.year);
  row.time = TwoDigits(t.hour) + ":" + TwoDigits(t.minute);
}

void ScanDirectories(DosFileSystem& files, EntryList& list, std::int64_t& byte_total) {
  ClearList(list);
  byte_total = 0;
  int row = 1;
  DirectorySearch search = files.Find(SearchPatternFor(files.CurrentDirectory()), kAttrDirectory);
  DosDirEntry entry;
  while (row <= kMaxDirectories && search.Next(entry) == 0) {
    // A DOS search for directories returns ordinary files as well, so the attribute is tested
    // again. ".." passes and becomes the row that leads to the parent.
    if (!(entry.attributes & kAttrDirectory) || entry.name == ".") continue;
    DirEntry& target = list[row++];
    FillRow(target, entry);
    // Replaces the number that FillRow has just written.
    target.size = "<DIR>";
    target.kind = kDirectoryKind;
    byte_total += static_cast<std::int64_t>(entry.size);
  }
  MarkEndRow(list, row);
}

void ScanAddressFiles(DosFileSystem& files, EntryList& list, std::int64_t& byte_total) {
  ScanFiles(files, list, byte_total, FileScan::kAddressFiles);
}

void ScanAllFiles(DosFileSystem& files, EntryList& list, std::int64_t& byte_total) {
  ScanFiles(files, list, byte_total, FileScan::kAllFiles);
}

}  // namespace brevanto
