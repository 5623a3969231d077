// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace brevanto {

// The name of an export file: the address file's name as it was opened (no
// directory) without its last four characters (the dot and the extension
// ".QMD"), followed by the format's extension (".dbf", ".dat", ".tm"). The name
// is relative, so the file lands in the current directory. A name of four
// characters or fewer leaves only the extension.
// "PRIVAT.QMD" with ".dat" gives "PRIVAT.dat".
std::string ExportFileName(std::string_view address_file_name, std::string_view extension);

}  // namespace brevanto
