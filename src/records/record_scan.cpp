// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/record_scan.h"

#include "platform/dos_error.h"
#include "platform/io_error.h"

namespace brevanto {

// Turns failing file calls into an IoError with operation, path and host error; only the open in
// ReopenAfterWrites hands its code back to the caller.
void OpenOrThrow(AddressFile& file) {
  if (!file.IsOpen() && file.Open() != dos::kOk)
    throw IoError(IoOperation::kRead, file.FullPath(), file.LastHostError());
  // Also rewinds a file that was already open, wherever it stood.
  SeekOrThrow(file, 0);
}

void SeekOrThrow(AddressFile& file, std::int64_t number) {
  if (file.Seek(number) != dos::kOk) throw IoError(IoOperation::kSeek, file.FullPath(), file.LastHostError());
}

void ReadOrThrow(AddressFile& file, AddressRecord& record) {
  if (file.Read(record.bytes.data()) != dos::kOk)
    throw IoError(IoOperation::kRead, file.FullPath(), file.LastHostError());
}

void CloseOrThrow(AddressFile& file) {
  if (file.Close() != dos::kOk) throw IoError(IoOperation::kWrite, file.FullPath(), file.LastHostError());
}

int ReopenAfterWrites(AddressFile& file) {
  int close_code = dos::kOk;
  const int code = file.Reopen(OpenMode::kReadWrite, close_code);
  // Checked apart from the open's code, since lost writes must be reported even when the new open
  // succeeded.
  if (close_code != dos::kOk) throw IoError(IoOperation::kWrite, file.FullPath(), file.LastHostError());
  return code;
}

}  // namespace brevanto
