// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/work_file_guard.h"

#include "command/command_messages.h"

namespace brevanto {

// Carries one work file from creation to its end. Create must succeed before Commit, which uses
// file_ directly. Commit syncs and closes, then replaces the target, and only that last step sets
// committed_; otherwise the destructor discards the file at path_.
WorkFileGuard::~WorkFileGuard() {
  if (file_) (void)file_->Close();
  if (!committed_ && !path_.empty()) (void)fs_.DiscardHostWorkFile(path_);
}

int WorkFileGuard::Create() {
  if (int code = fs_.CreateHostWorkFile(target_, path_, file_)) {
    // With path_ empty the destructor has nothing to discard after a failed creation.
    path_.clear();
    file_.reset();
    return HostErrnoOf(code);
  }
  return 0;
}

int WorkFileGuard::Commit(std::optional<std::uint32_t> permissions, const timespec* modified) {
  int error = 0;
  if (int code = file_->Sync()) error = HostErrnoOf(*file_, code);
  // Closed also after a failed flush, so that the work file can go.
  if (int code = file_->Close(); code != 0 && error == 0) error = HostErrnoOf(*file_, code);
  file_.reset();
  if (error != 0) return error;
  if (int code = fs_.ReplaceWithHostWorkFile(path_, target_, permissions, modified)) return HostErrnoOf(code);
  committed_ = true;
  return 0;
}

}  // namespace brevanto
