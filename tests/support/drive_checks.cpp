// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/drive_checks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/address_record.h"

namespace brevanto {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 127 can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The size test comes first because text.size() - end.size() would wrap around for a text shorter
// than the ending.
bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every regular file below the drive roots: (path below the base, host path).
std::vector<std::pair<std::string, fs::path>> FilesOn(const TempDrive& drive, std::string_view extra_drives) {
  std::vector<std::pair<std::string, fs::path>> found;
  std::string letters = "c" + std::string(extra_drives);
  for (char letter : letters) {
    const fs::path root = drive.RootOf(letter);
    // With an error_code the iterator reports a root it cannot list instead of throwing, so a
    // missing drive adds no files. A failed increment ends the walk of that root.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
      if (!it->is_regular_file(error)) continue;
      const std::string below = std::string(1, static_cast<char>(std::tolower(letter))) + "/" +
                                fs::relative(it->path(), root, error).generic_string();
      found.emplace_back(below, it->path());
    }
  }
  // Directory iteration has no fixed order; sorting keeps the findings the same from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // For an empty file this inserts nothing and sets failbit on the string stream, but str() still
  // gives the empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::vector<FoundFile> FilesWithExtension(const TempDrive& drive, std::string_view extra_drives,
                                          std::string_view extension) {
  std::vector<FoundFile> files;
  // Both sides are lowercased for the comparison only; the path reported keeps its spelling on the
  // host.
  for (const auto& [below, host] : FilesOn(drive, extra_drives))
    if (EndsWith(Lower(below), Lower(std::string(extension)))) files.push_back({below, Contents(host)});
  return files;
}

std::vector<FoundFile> AddressFilesOn(const TempDrive& drive, std::string_view extra_drives) {
  return FilesWithExtension(drive, extra_drives, ".qmd");
}

std::vector<std::string> MalformedAddressFiles(const std::vector<FoundFile>& files) {
  std::vector<std::string> findings;
  for (const auto& file : files) {
    // A broken size is reported once and the fields are skipped, so the loop below reads only
    // whole records. An empty file passes: 0 leaves no remainder and has no record to look at.
    if (file.bytes.size() % kAddressRecordSize != 0) {
      findings.push_back(file.path + ": " + std::to_string(file.bytes.size()) + " bytes, not whole records");
      continue;
    }
    for (std::size_t record = 0; record * kAddressRecordSize < file.bytes.size(); ++record)
      for (int field = 1; field <= kFieldCount; ++field) {
        // The byte at a field's offset holds its length. Read as a signed char, a length of 200
        // would become -56 and never match its capacity.
        const auto length =
            static_cast<unsigned char>(file.bytes[record * kAddressRecordSize + FieldInfo(field).offset]);
        if (length != FieldInfo(field).capacity)
          findings.push_back(file.path + ": record " + std::to_string(record) + " field " + std::to_string(field) +
                             " has length byte " + std::to_string(length));
      }
  }
  return findings;
}

std::vector<std::string> LeftOverWorkFiles(const TempDrive& drive, std::string_view extra_drives) {
  std::vector<std::string> findings;
  for (const auto& entry : FilesOn(drive, extra_drives)) {
    const std::string name = Lower(entry.second.filename().string());
    // The work file must match by its whole name, so "mysort.dat" is no finding, while the other
    // two match by ending.
    if (EndsWith(name, ".$$$") || name == "sort.dat" || EndsWith(name, ".bak"))
      findings.push_back(entry.first + " left behind");
  }
  return findings;
}

std::vector<std::string> AddressesOf(const std::string& bytes) {
  const AddressRecord blank = MakeBlankRecord();
  const std::string blank_bytes(blank.bytes.begin(), blank.bytes.end());
  std::vector<std::string> addresses;
  // Bytes after the last whole record are ignored. Repeated addresses stay in the list, so files
  // with different numbers of copies compare unequal.
  for (std::size_t at = 0; at + kAddressRecordSize <= bytes.size(); at += kAddressRecordSize) {
    std::string record = bytes.substr(at, kAddressRecordSize);
    if (record != blank_bytes) addresses.push_back(std::move(record));
  }
  std::sort(addresses.begin(), addresses.end());
  return addresses;
}

}  // namespace brevanto
