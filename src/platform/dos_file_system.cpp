// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_file_system.h"

#include "platform/dos_error.h"

namespace brevanto {

DirectorySearch DirectorySearch::Failed(int code) {
  DirectorySearch search;
  search.failure_ = code;
  return search;
}

int DirectorySearch::Next(DosDirEntry& entry) {
  if (failure_ != 0) {
    int code = failure_;
    failure_ = 0;
    next_ = entries_.size();
    return code;
  }
  if (next_ >= entries_.size()) return dos::kNoMoreFiles;
  entry = entries_[next_++];
  return dos::kOk;
}

std::string DosFileSystem::CurrentDirectory() const {
  std::string path;
  // The current drive always has a current directory; on a failure the path stays empty.
  (void)CurrentDirectoryOf(0, path);
  return path;
}

int LookupEntry(DosFileSystem& fs, std::string_view path, DosDirEntry& entry) {
  // The search takes "*" and "?" as patterns; a name holding them names no
  // entry, so it must not stand for whichever entry the pattern meets first.
  if (path.find_first_of("*?") != std::string_view::npos) return dos::kFileNotFound;
  DirectorySearch search = fs.Find(path, kAttrAnyFile);
  int code = search.Next(entry);
  return code == dos::kNoMoreFiles ? dos::kFileNotFound : code;
}

bool FileExists(DosFileSystem& fs, std::string_view path) {
  std::unique_ptr<DosFile> file;
  const int code = fs.Open(path, OpenMode::kRead, file);
  if (code == dos::kSharingViolation) return true;
  if (code != dos::kOk) return false;
  (void)file->Close();  // opened for reading only: a failed close loses nothing
  return true;
}

int HoldFile(DosFileSystem& fs, std::string_view path, std::unique_ptr<DosFile>& hold) {
  int code = fs.Open(path, OpenMode::kReadWrite, hold);
  if (code == dos::kAccessDenied) code = fs.Open(path, OpenMode::kRead, hold);
  return code;
}

}  // namespace brevanto
