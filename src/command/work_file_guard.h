// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/host_file_access.h"

namespace brevanto {

// The work file of a host file that BACKUP or RESTORE writes anew (the
// archive, a restored file): made through the file system beside its target,
// filled through File(), and moved over the target only by Commit. Until then
// the target stays as it was; a work file that was not committed is closed
// and removed when the guard goes, whatever ended the writing.
class WorkFileGuard {
 public:
  WorkFileGuard(CommandFileSystem& fs, std::string host_target) : fs_(fs), target_(std::move(host_target)) {}
  ~WorkFileGuard();
  WorkFileGuard(const WorkFileGuard&) = delete;
  WorkFileGuard& operator=(const WorkFileGuard&) = delete;

  // Makes the work file, empty and open for reading and writing; 0 or the
  // errno of the failure.
  int Create();
  // The open work file, from a successful Create until Commit.
  DosFile& File() { return *file_; }
  // Flushes the work file to the disk, closes it and moves it over the target
  // in one step, with the permissions and time stamp asked for (nullopt /
  // nullptr: it keeps its own). 0 once it stands in the target's place, else
  // the errno of the first step that failed; the target then stays as it was.
  int Commit(std::optional<std::uint32_t> permissions, const timespec* modified);

 private:
  CommandFileSystem& fs_;
  std::string target_;
  std::string path_;  // the work file's host path; empty while there is none
  std::unique_ptr<DosFile> file_;
  bool committed_ = false;
};

}  // namespace brevanto
