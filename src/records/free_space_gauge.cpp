// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/free_space_gauge.h"

#include "platform/dos_error.h"

namespace brevanto {

// Answers from a running estimate, and flushes the file and asks the disk only when that estimate
// is missing, too close or too old.
FreeSpaceGauge::Room FreeSpaceGauge::RoomFor(std::uint32_t bytes) {
  if (!known_ || estimate_ <= bytes + kAskAgainWithin || spent_since_answer_ >= kAskAgainAfter) {
    // Stays false if the flush or the query fails, so the next call asks again.
    known_ = false;
    flush_code_ = file_.Flush();
    if (flush_code_ != dos::kOk) return Room::kFlushFailed;
    std::uint64_t free = 0;
    if (fs_.FreeSpace(free) != dos::kOk) return Room::kShort;
    estimate_ = free;
    spent_since_answer_ = 0;
    known_ = true;
  }
  return estimate_ > bytes ? Room::kEnough : Room::kShort;
}

void FreeSpaceGauge::Spend(std::uint64_t bytes) {
  estimate_ = estimate_ > bytes ? estimate_ - bytes : 0;
  spent_since_answer_ += bytes;
}

}  // namespace brevanto
