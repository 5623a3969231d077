// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "host/host_file_system.h"

namespace brevanto {

// A fresh temporary host directory mapped as drive C: (current drive, current
// directory C:\), with a HostFileSystem on it; the tree is removed afterwards.
// extra_drives names further drive letters ("A", "AD"), each on its own empty
// temporary directory.
class TempDrive {
 public:
  explicit TempDrive(std::string_view extra_drives = "");
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  HostFileSystem& fs() { return *fs_; }
  // A file system of another program on drive C: (its own lock table), for
  // tests of what one program's open files mean to the other.
  std::unique_ptr<HostFileSystem> OtherProgram() const;
  // Host root of drive C: (or of the given letter).
  const std::string& root() const { return c_root_; }
  std::string RootOf(char letter) const;
  // Host paths and files below the C: root, relative with '/' separators.
  std::string HostPath(std::string_view relative) const;
  void WriteFile(std::string_view relative, std::string_view bytes) const;
  std::string ReadFile(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  void MakeDir(std::string_view relative) const;
  // The host names in a directory below the C: root, sorted.
  std::vector<std::string> List(std::string_view relative = "") const;

 private:
  std::string base_;
  std::string c_root_;
  std::unique_ptr<HostFileSystem> fs_;
};

}  // namespace brevanto
