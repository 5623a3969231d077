// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_file_system.h"

namespace brevanto {

// The first 1000 bytes of a file by its DOS path, or "error N" with the DOS
// code when it cannot be opened.
inline std::string ReadAll(DosFileSystem& fs, std::string_view path) {
  std::unique_ptr<DosFile> file;
  if (int code = fs.Open(path, OpenMode::kRead, file)) return "error " + std::to_string(code);
  std::string bytes(1000, '\0');
  std::size_t count = 0;
  // A read that fails leaves what came before it, which the caller compares.
  (void)file->Read(bytes.data(), bytes.size(), count);
  bytes.resize(count);
  return bytes;
}

}  // namespace brevanto
