// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/address_delete.h"

#include <cerrno>

#include "addresses/form_entry.h"
#include "console/dos_error_text.h"
#include "console/message_boxes.h"
#include "platform/dos_error.h"
#include "platform/io_error.h"
#include "platform/safe_rewrite.h"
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

// Copies every record of the address file but `deleted` to the work file.
// Returns false at the first record that could not be read or written.
bool CopyAllBut(AddressFile& file, std::int64_t deleted, RecordFile& work, CopyFailure& failure) {
  CloseOrThrow(file);  // the editor wrote to it: the copy must see every write
  if (int code = file.Open(); code != dos::kOk) {
    failure.code = code;
    return false;
  }
  const std::int64_t count = file.RecordCount();
  AddressRecord copy;
  for (std::int64_t number = 0; number < count; ++number) {
    if (int code = file.Read(copy.bytes.data()); code != dos::kOk) {
      failure.code = code;
      return false;
    }
    if (number == deleted) continue;
    if (!HasFreeSpace(file.FileSystem(), kRecordSpaceReserve)) {
      failure.no_space = true;
      return false;
    }
    if (int code = work.Write(copy.bytes.data()); code != dos::kOk) {
      failure.code = code;
      failure.no_space = work.LastHostError() == ENOSPC;
      return false;
    }
  }
  file.Close();
  return true;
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

DeleteOutcome DeleteCurrentAddress(Platform& platform, AddressFile& file, AddressRecord& record) {
  Console& console = platform.console;
  if (!ConfirmDelete(console)) return DeleteOutcome::kKept;
  InfoBox(console, cp437("   Bitte warten ...  "));
  const std::int64_t deleted = file.Position() - 1;
  if (deleted < 0 || deleted >= file.RecordCount()) return DeleteOutcome::kKept;

  const std::string path = file.Path();
  CopyFailure failure;
  // A link the user made to the address file is followed, as the editor's own writes follow it.
  const int code = SafeRewrite(
      platform.files, DeletionWorkFileName(path), path, kAddressRecordSize,
      [&](RecordFile& work) { return CopyAllBut(file, deleted, work, failure); }, FileAccess::kShared,
      TargetLink::kOwnLinkFollowed);

  file.Bind(path);
  if (file.Open() != dos::kOk) throw IoError(IoOperation::kRead, file.FullPath(), file.LastHostError());
  if (code != dos::kOk) {
    SeekOrThrow(file, deleted + 1);
    ReportFailure(console, failure, code);
    return DeleteOutcome::kKept;
  }
  const std::int64_t count = file.RecordCount();
  if (count == 0) return DeleteOutcome::kFileEmptied;
  ReadRecordAt(file, record, static_cast<int>(deleted < count ? deleted : count - 1));
  return DeleteOutcome::kDeleted;
}

}  // namespace brevanto
