/*
 * Keeps a running estimate of free space, lowered by Spend and renewed by MoreThan.
 */
#include "sorting/free_space_gauge.h"

#include "platform/dos_error.h"
#include "platform/io_error.h"

bool FreeSpaceGauge::MoreThan(std::uint32_t bytes) {
  if (!known_ || estimate_ <= bytes + kAskAgainWithin || spent_since_answer_ >= kAskAgainAfter) {
    // Cleared first, so that after a failed flush or query the next call asks the disk again.
    known_ = false;
    if (file_.Flush() != dos::kOk) throw IoError(IoOperation::kWrite, file_.FullPath(), file_.LastHostError());
    std::uint64_t free = 0;
    if (fs_.FreeSpace(free) != dos::kOk) return false;
    estimate_ = free;
    spent_since_answer_ = 0;
    known_ = true;
  }
  return estimate_ > bytes;
}

void FreeSpaceGauge::Spend(std::uint64_t bytes) {
  estimate_ = estimate_ > bytes ? estimate_ - bytes : 0;
  spent_since_answer_ += bytes;
}
