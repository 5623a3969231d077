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
#include "records/address_copy.h"
#include "records/record_scan.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

std::uint32_t ClampToUint32(std::int64_t bytes) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(bytes, 0, std::numeric_limits<std::uint32_t>::max()));
}

// The sort's own report of a copy that stopped: the out-of-space alert at
// once, while the copy is still open (out_of_space then set); a failed read or
// write ends the program with the I/O error report. Returns whether the copy
// may take the file's place.
bool CopyMayReplace(Console& console, const AddressFile& file, const RecordFile& work, const AddressCopy& copy,
                    bool& out_of_space) {
  switch (copy.end) {
    case AddressCopy::End::kComplete: return true;
    case AddressCopy::End::kNoRoom:
      ShowNoSpace(console);
      out_of_space = true;
      return false;
    case AddressCopy::End::kReadFailed: throw IoError(IoOperation::kRead, file.FullPath(), copy.host_error);
    case AddressCopy::End::kWriteFailed: throw IoError(IoOperation::kWrite, work.FullPath(), copy.host_error);
    case AddressCopy::End::kIncomplete: break;
  }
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
    int k = 1;
    const AddressCopy copy = CopyAddresses(file, work, [&](AddressRecord& record, bool& done) {
      done = k > OrderTable::kSize || order.Entry(k) == kNoRecord;
      if (done) return dos::kOk;
      SeekOrThrow(file, order.Entry(k++));
      ReadOrThrow(file, record);
      return dos::kOk;
    });
    // A copy that lacks any address must never take the file's place.
    return CopyMayReplace(console, file, work, copy, out_of_space) && copy.addresses == address_count;
  };

  // A link the user made to the address file is followed: the file it leads to is sorted.
  const int code = SafeRewrite(fs, SortWorkFileFor(name), name, kAddressRecordSize, copy_in_order, FileAccess::kShared,
                               TargetLink::kOwnLinkFollowed);
  if (code != dos::kOk && !out_of_space) ReportDosError(console, code);
}

}  // namespace brevanto
