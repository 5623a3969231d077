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
#include "records/record_scan.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

std::uint32_t ClampToUint32(std::int64_t bytes) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(bytes, 0, std::numeric_limits<std::uint32_t>::max()));
}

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

  // Whether more than `bytes` are free, as HasFreeSpace says; false when the
  // free space cannot be read. Throws IoError (a write) when the file's
  // buffered records cannot be handed over.
  bool MoreThan(std::uint32_t bytes);
  // Counts bytes written to the file since the last question.
  void Spend(std::uint64_t bytes);

 private:
  DosFileSystem& fs_;
  RecordFile& file_;
  bool known_ = false;
  std::uint64_t estimate_ = 0;
  std::uint64_t spent_since_answer_ = 0;
};

bool FreeSpaceGauge::MoreThan(std::uint32_t bytes) {
  if (!known_ || estimate_ <= bytes + kAskAgainWithin || spent_since_answer_ >= kAskAgainAfter) {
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
  // block of the file is read from the host once and kept for the copy.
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
      if (!free_space.MoreThan(kRecordSpaceReserve)) {
        ShowNoSpace(console);
        out_of_space = true;
        return false;
      }
      if (work.Write(record.bytes.data()) != dos::kOk)
        throw IoError(IoOperation::kWrite, work.FullPath(), work.LastHostError());
      free_space.Spend(kAddressRecordSize);
    }
    // The last records reach the host here; a failure is the failed write it always was.
    if (work.Flush() != dos::kOk) throw IoError(IoOperation::kWrite, work.FullPath(), work.LastHostError());
    file.Close();
    // A copy that lacks any address must never take the file's place.
    return work.RecordCount() == address_count;
  };

  // A link the user made to the address file is followed: the file it leads to is sorted.
  const int code = SafeRewrite(fs, SortWorkFileFor(name), name, kAddressRecordSize, copy_in_order, FileAccess::kShared,
                               TargetLink::kOwnLinkFollowed);
  file.Close();
  if (code != dos::kOk && !out_of_space) ReportDosError(console, code);
}

}  // namespace brevanto
