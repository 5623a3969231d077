// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_drive.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brevanto {

namespace fs = std::filesystem;

// Builds a throwaway directory tree on the host and maps its subdirectories as DOS drives, C:
// among them. The constructor creates the directories before it hands their paths to
// HostFileSystem, and the destructor removes the tree. The file helpers go straight to the host
// through HostPath, not through the mapped file system.
TempDrive::TempDrive(std::string_view extra_drives) {
  std::string pattern = (fs::temp_directory_path() / "brevanto-drive-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real directory name
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  base_ = pattern;
  c_root_ = base_ + "/c";
  fs::create_directory(c_root_);
  HostDriveConfig config;
  config.roots[2] = c_root_;
  for (char letter : extra_drives) {
    std::string root = RootOf(letter);
    fs::create_directory(root);
    // Roots are indexed by letter from A = 0, so D goes to 3 and C: is the 2 above.
    config.roots[std::toupper(static_cast<unsigned char>(letter)) - 'A'] = root;
  }
  config.start_directory = c_root_;
  fs_ = std::make_unique<HostFileSystem>(config);
}

TempDrive::~TempDrive() {
  // Errors are collected here and dropped, since an exception must not leave a destructor.
  std::error_code ignored;
  // Read-only files and directories made by tests must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(base_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(base_, ignored);
}

// Maps C: alone; extra drives of this object are not passed on. The result uses the same
// directory, so it must not outlive this object's tree.
std::unique_ptr<HostFileSystem> TempDrive::OtherProgram() const {
  HostDriveConfig config;
  config.roots[2] = c_root_;
  config.start_directory = c_root_;
  return std::make_unique<HostFileSystem>(config);
}

std::string TempDrive::RootOf(char letter) const {
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return lower == 'c' ? c_root_ : base_ + "/" + lower;
}

std::string TempDrive::HostPath(std::string_view relative) const {
  return relative.empty() ? c_root_ : c_root_ + "/" + std::string(relative);
}

// Replaces an existing file. The parent directory has to exist already, or the open fails and this
// throws.
void TempDrive::WriteFile(std::string_view relative, std::string_view bytes) const {
  std::ofstream out(HostPath(relative), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + HostPath(relative));
}

std::string TempDrive::ReadFile(std::string_view relative) const {
  std::ifstream in(HostPath(relative), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + HostPath(relative));
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool TempDrive::Exists(std::string_view relative) const {
  std::error_code ignored;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing.
  return fs::symlink_status(HostPath(relative), ignored).type() != fs::file_type::not_found;
}

void TempDrive::MakeDir(std::string_view relative) const { fs::create_directories(HostPath(relative)); }

std::vector<std::string> TempDrive::List(std::string_view relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(HostPath(relative))) names.push_back(entry.path().filename());
  // Directory iteration has no fixed order; sorting makes the list comparable in tests.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace brevanto
