// SPDX-License-Identifier: GPL-3.0-or-later
#include "sorting/write_sorted_file.h"

#include <algorithm>
#include <limits>

#include "console/dos_error_text.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "platform/dos_error.h"
#include "platform/io_error.h"
#include "platform/safe_rewrite.h"
#include "records/free_space_gauge.h"
#include "records/record_scan.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

std::uint32_t ClampToUint32(std::int64_t bytes) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(bytes, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Whether the next piece of the copy may be written; the user is told when
// not, and out_of_space is set.
bool HasRoomForNext(Console& console, FreeSpaceGauge& free_space, bool& out_of_space) {
  if (free_space.MoreThan(kRecordSpaceReserve)) return true;
  ShowNoSpace(console);
  out_of_space = true;
  return false;
}

}  // namespace

std::string SortWorkFileFor(std::string_view name) {
  const std::size_t path_end = name.find_last_of("\\:");
  const std::string_view path = path_end == std::string_view::npos ? std::string_view() : name.substr(0, path_end + 1);
  return std::string(path) + kSortWorkFile;
}

void WriteSortedFile(Platform& platform, AddressFile& file, const OrderTable& order, const std::string& name) {
  Console& console = platform.console;
  DosFileSystem& fs = platform.files;
  std::int64_t size = 0;
  FileSizeOnDisk(fs, name, size);
  if (!HasFreeSpace(fs, ClampToUint32(size))) {
    ShowNoSpace(console);
    return;
  }
  InfoBoxLow(console, cp437(message::kPleaseWait));
  OpenOrThrow(file);
  const std::int64_t address_count = file.RecordCount();
  // The records are fetched in the new order from anywhere in the file: each
  // block of the file is read from the host once and kept for the copy (a
  // file the sort keys were read from keeps the blocks of that pass).
  file.SetBuffered(address_count * kAddressRecordSize);
  bool out_of_space = false;

  auto copy_in_order = [&](RecordFile& work) {
    // The copy is written in large pieces.
    work.SetBuffered();
    FreeSpaceGauge free_space(fs, work);
    AddressRecord record;
    for (int k = 1; k <= OrderTable::kSize && order.Entry(k) != kNoRecord; ++k) {
      SeekOrThrow(file, order.Entry(k));
      ReadOrThrow(file, record);
      if (!HasRoomForNext(console, free_space, out_of_space)) return false;
      if (work.Write(record.bytes.data()) != dos::kOk)
        throw IoError(IoOperation::kWrite, work.FullPath(), work.LastHostError());
      free_space.Spend(kAddressRecordSize);
    }
    // Bytes behind the last whole address (a file another program wrote)
    // stay at the end of the file, as they were.
    std::string tail;
    if (file.ReadPartialRecord(tail) != dos::kOk)
      throw IoError(IoOperation::kRead, file.FullPath(), file.LastHostError());
    if (!tail.empty()) {
      if (!HasRoomForNext(console, free_space, out_of_space)) return false;
      if (work.WritePartialRecord(tail) != dos::kOk)
        throw IoError(IoOperation::kWrite, work.FullPath(), work.LastHostError());
    }
    // The last records reach the host here; a failure is the failed write it always was.
    if (work.Flush() != dos::kOk) throw IoError(IoOperation::kWrite, work.FullPath(), work.LastHostError());
    // A copy that lacks any address, or any byte behind them, must never take the file's place.
    return work.RecordCount() == address_count && work.PartialRecordSize() == static_cast<std::int64_t>(tail.size());
  };

  // A link the user made to the address file is followed: the file it leads to is sorted.
  const int code = SafeRewrite(fs, SortWorkFileFor(name), name, kAddressRecordSize, copy_in_order, FileAccess::kShared,
                               TargetLink::kOwnLinkFollowed);
  if (code != dos::kOk && !out_of_space) ReportDosError(console, code);
}

}  // namespace brevanto
