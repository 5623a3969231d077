// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/address_file.h"
#include "records/address_record.h"

namespace brevanto {

// Names inside a backup archive: paths relative to the root of the drive the
// files were saved from, host names in UTF-8 joined by "/" ("KUNDEN/privat.qmd").

// The components of an archive entry's name, or nullopt for a name that would
// lead outside the directory it is restored into: absolute ("/x", "\x"), with
// a drive ("C:x"), with a ".." component, or empty. "." and empty components
// ("a//b") are dropped; "\" counts as a separator too.
std::optional<std::vector<std::string>> EntryComponents(std::string_view name);

// Whether a name holds a control character: a C0 control (a byte below 32),
// DEL, or a C1 control (U+0080 to U+009F), encoded in UTF-8 or as a raw byte
// outside any UTF-8 sequence. Such a name never becomes a host name: the next
// listing of the directory on a terminal would obey it.
bool HasControlCharacter(std::string_view name);

// The longest directory path DOS keeps below a drive: 64 characters from the
// root's backslash on ("\FIRMA\ALT"; DOS holds the current directory in 64
// bytes, 63 characters behind the backslash and the closing NUL). With the
// drive, a backslash and an 8.3 name a whole path then has at most 79
// characters and fits DOS's 80-byte path buffer.
inline constexpr std::size_t kLongestDosDirectoryPath = 64;

// Whether host components below the drive root (the file's name last) make a
// DOS path as DOS could hold it: the DOS path of their directories
// (DosPathOf) no longer than kLongestDosDirectoryPath. The file's own DOS name
// is an 8.3 name always.
bool FitsDosPathLength(const std::vector<std::string>& components);

// The largest address file: 2000 records of 371 bytes and a partial record
// behind them, which the program keeps as it stands.
inline constexpr std::int64_t kLargestAddressFile =
    std::int64_t{kMaxAddresses} * kAddressRecordSize + (kAddressRecordSize - 1);

// Whether a host name names an address file: its DOS name (DosNameOf, an
// alias too) matches "*.QMD", as the program's file chooser lists it.
bool NamesAddressFile(const std::string& host_name);

// The entry name of host path components below a drive root.
std::string EntryName(const std::vector<std::string>& components);

// The DOS name a host name is listed under when it stands alone in a directory
// (CP437): the name in upper case when it is a valid 8.3 name, else an alias.
std::string DosNameOf(const std::string& host_name);

// The DOS path of host components below the drive root: "\KUNDEN\PRIVAT.QMD" (CP437).
std::string DosPathOf(const std::vector<std::string>& host_components);

// Host names compared the DOS way, without regard to case: equal keys name
// the same entry.
std::string NameKey(std::string_view host_name);

}  // namespace brevanto
