// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/address_delete.h"

#include <cerrno>
#include <string>

#include "addresses/form_entry.h"
#include "console/dos_error_text.h"
#include "console/message_boxes.h"
#include "platform/dos_error.h"
#include "platform/io_error.h"
#include "platform/safe_rewrite.h"
#include "records/free_space_gauge.h"
#include "records/record_scan.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

bool ConfirmDelete(Console& console) {
  HighBeep(console);
  AlertBox(console, cp437("  Adresse löschen ?  "));
  return ReadAnswerKey(console) == 'j';
}

// Why the copy stopped, when it did.
struct CopyFailure {
  bool no_space = false;
  int code = dos::kOk;
};

// The copy of the address file without one address, into the work file: one
// pass through the file and one through the copy, each in large pieces, and
// the free space before each address as HasFreeSpace would tell it
// (FreeSpaceGauge). Each step returns false at the first failure, which
// `failure` then tells.
class DeletionCopy {
 public:
  DeletionCopy(AddressFile& file, RecordFile& work, CopyFailure& failure)
      : file_(file), work_(work), failure_(failure), free_space_(file.FileSystem(), work) {}

  // Every address but `deleted`, then the bytes of an incomplete last
  // record (a file another program wrote), which stay at the end as they were.
  bool CopyAllBut(std::int64_t deleted) {
    const std::int64_t count = file_.RecordCount();
    AddressRecord copy;
    for (std::int64_t number = 0; number < count; ++number) {
      if (int code = file_.Read(copy.bytes.data()); code != dos::kOk) return Failed(code);
      if (number == deleted) continue;
      if (!HasRoom() || !Written(work_.Write(copy.bytes.data()))) return false;
      free_space_.Spend(kAddressRecordSize);
    }
    std::string tail;
    if (int code = file_.ReadPartialRecord(tail); code != dos::kOk) return Failed(code);
    if (!tail.empty() && (!HasRoom() || !Written(work_.WritePartialRecord(tail)))) return false;
    // The last pieces reach the host here, before the rewrite flushes them.
    return Written(work_.Flush());
  }

 private:
  bool Failed(int code) {
    failure_.code = code;
    return false;
  }
  // A write that failed on a full disk is the lack of space it is.
  bool Written(int code) {
    if (code == dos::kOk) return true;
    failure_.no_space = work_.LastHostError() == ENOSPC;
    return Failed(code);
  }
  bool HasRoom() {
    switch (free_space_.RoomFor(kRecordSpaceReserve)) {
      case FreeSpaceGauge::Room::kEnough: return true;
      case FreeSpaceGauge::Room::kFlushFailed: return Written(free_space_.flush_code());
      case FreeSpaceGauge::Room::kShort: break;
    }
    failure_.no_space = true;
    return false;
  }

  AddressFile& file_;
  RecordFile& work_;
  CopyFailure& failure_;
  FreeSpaceGauge free_space_;
};

// Copies every record of the address file but `deleted` to the work file.
// Returns false at the first record that could not be read or written. The
// file stays open: it holds the file, and after the replace its successor,
// until the editor opens that.
bool CopyAllBut(AddressFile& file, std::int64_t deleted, RecordFile& work, CopyFailure& failure) {
  CloseOrThrow(file);  // the editor wrote to it: the copy must see every write
  if (int code = file.Open(); code != dos::kOk) {
    failure.code = code;
    return false;
  }
  file.SetBuffered();
  work.SetBuffered();
  return DeletionCopy(file, work, failure).CopyAllBut(deleted);
}

void ReportFailure(Console& console, const CopyFailure& failure, int rewrite_code) {
  if (failure.no_space) {
    ShowNoSpace(console);
    return;
  }
  ReportDosError(console, failure.code != dos::kOk ? failure.code : rewrite_code);
}

}  // namespace

std::string DeletionWorkFileName(std::string_view path) {
  std::size_t name_start = path.find_last_of("\\:");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < name_start) dot = path.size();
  return std::string(path.substr(0, dot)) + ".bak";
}

DeleteOutcome DeleteCurrentAddress(Platform& platform, AddressFile& file, AddressRecord& record,
                                   std::uint32_t& current) {
  Console& console = platform.console;
  if (!ConfirmDelete(console)) return DeleteOutcome::kKept;
  InfoBox(console, cp437("   Bitte warten ...  "));
  const std::int64_t deleted = static_cast<std::int64_t>(current) - 1;
  if (deleted < 0 || deleted >= file.RecordCount()) return DeleteOutcome::kKept;

  const std::string path = file.Path();
  CopyFailure failure;
  // A link the user made to the address file is followed, as the editor's own writes follow it.
  const int code = SafeRewrite(
      platform.files, DeletionWorkFileName(path), path, kAddressRecordSize,
      [&](RecordFile& work) { return CopyAllBut(file, deleted, work, failure); }, FileAccess::kShared,
      TargetLink::kOwnLinkFollowed);

  // Opened again while still open: the file the editor goes on with is held
  // from the moment it took the old one's place.
  if (file.Open() != dos::kOk) throw IoError(IoOperation::kRead, file.FullPath(), file.LastHostError());
  if (code != dos::kOk) {
    ReportFailure(console, failure, code);
    return DeleteOutcome::kKept;
  }
  const std::int64_t count = file.RecordCount();
  if (count == 0) {
    current = 0;
    return DeleteOutcome::kFileEmptied;
  }
  const std::int64_t shown = deleted < count ? deleted : count - 1;
  ReadRecordAt(file, record, static_cast<int>(shown));
  current = static_cast<std::uint32_t>(shown + 1);
  return DeleteOutcome::kDeleted;
}

}  // namespace brevanto
