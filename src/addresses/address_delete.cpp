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
#include "records/address_copy.h"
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

// Why the copy stopped, as the delete reports it: a write that failed on a
// full disk is the lack of space it is.
bool CopyMayReplace(const AddressCopy& copy, CopyFailure& failure) {
  switch (copy.end) {
    case AddressCopy::End::kComplete: return true;
    case AddressCopy::End::kNoRoom: failure.no_space = true; break;
    case AddressCopy::End::kWriteFailed:
      failure.no_space = copy.host_error == ENOSPC;
      failure.code = copy.code;
      break;
    case AddressCopy::End::kReadFailed: failure.code = copy.code; break;
    case AddressCopy::End::kIncomplete: break;
  }
  return false;
}

// Copies every address of the address file but `deleted` to the work file:
// one pass through the file and one through the copy, each in large pieces,
// then the bytes of an incomplete last record (a file another program wrote),
// which stay at the end as they were. Returns false at the first failure,
// which `failure` then tells. The file stays open: it holds the file, and
// after the replace its successor, until the editor opens that.
bool CopyAllBut(AddressFile& file, std::int64_t deleted, RecordFile& work, CopyFailure& failure) {
  // The editor wrote to it: the copy must see every write, and the file stays held meanwhile.
  if (int code = ReopenAfterWrites(file); code != dos::kOk) {
    failure.code = code;
    return false;
  }
  file.SetBuffered();
  const std::int64_t count = file.RecordCount();
  std::int64_t number = 0;
  // The address that goes is read as every other, and left out.
  const AddressCopy copy = CopyAddresses(file, work, [&](AddressRecord& record, bool& done) {
    while (number < count) {
      if (int code = file.Read(record.bytes.data()); code != dos::kOk) return code;
      if (number++ != deleted) return dos::kOk;
    }
    done = true;
    return dos::kOk;
  });
  return CopyMayReplace(copy, failure);
}

void ReportFailure(Console& console, const CopyFailure& failure, int rewrite_code) {
  if (failure.no_space) {
    ShowNoSpace(console);
    return;
  }
  // When the rewrite fails outside the copy, failure.code is still kOk and the rewrite's own code
  // is shown.
  ReportDosError(console, failure.code != dos::kOk ? failure.code : rewrite_code);
}

}  // namespace

std::string DeletionWorkFileName(std::string_view path) {
  std::size_t name_start = path.find_last_of("\\:");
  name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
  std::size_t dot = path.rfind('.');
  // A dot before the name belongs to a directory: "C:\A.B\PRIVAT" gives "C:\A.B\PRIVAT.bak".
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
