// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/address_copy.h"

#include <string>

#include "platform/dos_error.h"
#include "records/free_space_gauge.h"

namespace brevanto {

namespace {

// One copy: each step returns false at the first failure, which `result` then tells.
class Copier {
 public:
  Copier(AddressFile& source, RecordFile& work) : source_(source), work_(work), free_space_(work.FileSystem(), work) {}

  AddressCopy Run(const NextAddress& next_address) {
    if (CopyAll(next_address)) CopyTail();
    return result_;
  }

 private:
  bool CopyAll(const NextAddress& next_address) {
    AddressRecord record;
    for (;;) {
      bool done = false;
      if (int code = next_address(record, done); code != dos::kOk) return Failed(AddressCopy::End::kReadFailed, code);
      if (done) return true;
      if (!HasRoom() || !Written(work_.Write(record.bytes.data()))) return false;
      free_space_.Spend(kAddressRecordSize);
      ++result_.addresses;
    }
  }

  // The bytes behind the last whole address, then the hand-over of the last
  // pieces (before the rewrite flushes them to the disk), then the look at
  // what the copy holds.
  void CopyTail() {
    std::string tail;
    if (int code = source_.ReadPartialRecord(tail); code != dos::kOk) {
      Failed(AddressCopy::End::kReadFailed, code);
      return;
    }
    if (!tail.empty() && (!HasRoom() || !Written(work_.WritePartialRecord(tail)))) return;
    if (!Written(work_.Flush())) return;
    // A copy that lacks any address, or any byte behind them, must never take the file's place.
    if (work_.RecordCount() != result_.addresses || work_.PartialRecordSize() != static_cast<std::int64_t>(tail.size()))
      result_.end = AddressCopy::End::kIncomplete;
  }

  bool HasRoom() {
    switch (free_space_.RoomFor(kRecordSpaceReserve)) {
      case FreeSpaceGauge::Room::kEnough: return true;
      case FreeSpaceGauge::Room::kFlushFailed: return Written(free_space_.flush_code());
      case FreeSpaceGauge::Room::kShort: break;
    }
    result_.end = AddressCopy::End::kNoRoom;
    return false;
  }

  bool Written(int code) { return code == dos::kOk || Failed(AddressCopy::End::kWriteFailed, code); }

  // Always false, for the step that failed.
  bool Failed(AddressCopy::End end, int code) {
    result_.end = end;
    result_.code = code;
    const RecordFile& failed = end == AddressCopy::End::kReadFailed ? source_ : work_;
    result_.host_error = failed.LastHostError();
    return false;
  }

  AddressFile& source_;
  RecordFile& work_;
  FreeSpaceGauge free_space_;
  AddressCopy result_;
};

}  // namespace

AddressCopy CopyAddresses(AddressFile& source, RecordFile& work, const NextAddress& next_address) {
  // The copy is written in large pieces.
  work.SetBuffered();
  return Copier(source, work).Run(next_address);
}

}  // namespace brevanto
