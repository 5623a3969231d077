// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/address_file.h"

#include <string>

#include "console/message_boxes.h"
#include "platform/dos_error.h"
#include "platform/io_error.h"
#include "records/record_scan.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr int kFormColumn = 18;

}  // namespace

void ReadRecordAt(AddressFile& file, AddressRecord& record, int number) {
  if (number < 0) {
    BlankRecord(record);
    return;
  }
  SeekOrThrow(file, number);
  const int code = file.Read(record.bytes.data());
  if (code == dos::kReadFault) {
    // No whole record stands there: the number is at or behind the end.
    BlankRecord(record);
    return;
  }
  // A record of the file that the host failed to read must not stand in as the
  // blank record: the editor writes the address on screen back, and a blank
  // would replace the address for good.
  if (code != dos::kOk) throw IoError(IoOperation::kRead, file.FullPath(), file.LastHostError());
  NormaliseRecord(record);
}

bool WriteRecordAt(Console& console, AddressFile& file, const AddressRecord& record, std::uint32_t number) {
  std::int64_t count = file.RecordCount();
  if (file.Position() != count) SeekOrThrow(file, std::min<std::int64_t>(number, count));
  if (!HasFreeSpace(file.FileSystem(), kRecordSpaceReserve)) {
    ShowNoSpace(console);
    return false;
  }
  AddressRecord stored = record;
  NormaliseRecord(stored);
  // The bytes of an incomplete last record stay behind the records: an
  // appended record takes their place and they follow it again, as they were.
  std::string tail;
  if (file.Position() == count && file.ReadPartialRecord(tail) != dos::kOk)
    throw IoError(IoOperation::kRead, file.FullPath(), file.LastHostError());
  if (file.Write(stored.bytes.data()) != dos::kOk)
    throw IoError(IoOperation::kWrite, file.FullPath(), file.LastHostError());
  if (!tail.empty() && file.WritePartialRecord(tail) != dos::kOk)
    throw IoError(IoOperation::kWrite, file.FullPath(), file.LastHostError());
  return true;
}

void ShowRecordFields(Console& console, const AddressRecord& record) {
  AddressRecord shown = record;
  NormaliseRecord(shown);
  console.SetColours(kBlack, kLightGrey);
  for (int n = 1; n <= kFieldCount; ++n) console.WriteAt(kFormColumn, FieldInfo(n).form_row, FullField(shown, n));
}

bool HasFreeSpace(DosFileSystem& fs, std::uint32_t bytes) {
  std::uint64_t free = 0;
  if (fs.FreeSpace(free) != dos::kOk) return false;
  return free > bytes;
}

void ShowNoSpace(Console& console) {
  HighBeep(console);
  console.SaveScreen(SnapshotSlot::kNoSpaceAlert);
  AlertBox(console, cp437(" Speicher zu klein ! "));
  WaitForEsc(console);
  console.RestoreScreen(SnapshotSlot::kNoSpaceAlert);
}

void FileSizeOnDisk(DosFileSystem& fs, std::string_view name, std::int64_t& size) {
  std::string path = fs.CurrentDirectory();
  if (path.empty() || path.back() != '\\') path += '\\';
  path += name;
  DosDirEntry entry;
  if (LookupEntry(fs, path, entry) == dos::kOk) size = static_cast<std::int64_t>(entry.size);
}

}  // namespace brevanto
