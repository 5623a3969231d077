// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// Names inside a backup archive: paths relative to the root of the drive the
// files were saved from, host names in UTF-8 joined by "/" ("KUNDEN/privat.qmd").

// The components of an archive entry's name, or nullopt for a name that would
// lead outside the directory it is restored into: absolute ("/x", "\x"), with
// a drive ("C:x"), with a ".." component, or empty. "." and empty components
// ("a//b") are dropped; "\" counts as a separator too.
std::optional<std::vector<std::string>> EntryComponents(std::string_view name);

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
