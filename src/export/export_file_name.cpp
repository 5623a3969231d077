// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_file_name.h"

namespace brevanto {

std::string ExportFileName(std::string_view address_file_name, std::string_view extension) {
  constexpr std::size_t kExtensionLength = 4;
  // The size check keeps the unsigned subtraction from wrapping: for three characters, 3 - 4 would
  // become a huge count and keep the whole name.
  std::size_t keep = address_file_name.size() > kExtensionLength ? address_file_name.size() - kExtensionLength : 0;
  return std::string(address_file_name.substr(0, keep)) + std::string(extension);
}

}  // namespace brevanto
