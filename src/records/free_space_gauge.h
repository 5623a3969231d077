// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "platform/dos_file_system.h"
#include "platform/record_file.h"

namespace brevanto {

// The free space of the current drive while a buffered file is written record
// by record, without asking the disk before every record: the last answer,
// less what has been written since. The disk is asked again when that
// estimate comes within kAskAgainWithin of the bytes asked for (so near a full
// disk it is asked before every record, as HasFreeSpace would be) and after
// every kAskAgainAfter bytes written (so others' use of the disk is seen).
// Before the disk is asked, the file hands its buffered records over to the
// host, so that the answer counts them.
class FreeSpaceGauge {
 public:
  static constexpr std::uint64_t kAskAgainWithin = 1024 * 1024;
  static constexpr std::uint64_t kAskAgainAfter = 1024 * 1024;

  FreeSpaceGauge(DosFileSystem& fs, RecordFile& file) : fs_(fs), file_(file) {}

  enum class Room {
    kEnough,       // more than the bytes asked for are free
    kShort,        // not more, or the free space cannot be read
    kFlushFailed,  // the file's buffered records could not be handed over (flush_code())
  };
  // Whether more than `bytes` are free, as HasFreeSpace says.
  Room RoomFor(std::uint32_t bytes);
  // The DOS error code of the failed hand-over, after kFlushFailed.
  int flush_code() const { return flush_code_; }
  // Counts bytes written to the file since the last question.
  void Spend(std::uint64_t bytes);

 private:
  DosFileSystem& fs_;
  RecordFile& file_;
  bool known_ = false;
  std::uint64_t estimate_ = 0;
  std::uint64_t spent_since_answer_ = 0;
  int flush_code_ = 0;
};

}  // namespace brevanto
