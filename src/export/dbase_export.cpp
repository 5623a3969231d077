// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/dbase_export.h"

#include "export/byte_layout.h"
#include "export/export_writer.h"

namespace brevanto {

namespace {

// Main header.
constexpr std::size_t kVersionAt = 0;
constexpr std::size_t kYearAt = 1;
constexpr std::size_t kMonthAt = 2;
constexpr std::size_t kDayAt = 3;
constexpr std::size_t kRecordCountAt = 4;  // 32 bits
constexpr std::size_t kHeaderSizeAt = 8;   // 16 bits
constexpr std::size_t kRecordSizeAt = 10;  // 16 bits
constexpr std::size_t kDescriptorsAt = 32;
// Directly behind the descriptors: 32 + 14 * 32 = 480, the last byte of the header.
constexpr std::size_t kTerminatorAt = 480;
constexpr char kVersion = 3;  // dBASE III without memo
constexpr char kTerminator = 13;

// One field descriptor, offsets inside it.
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kNameLength = 11;
constexpr std::size_t kTypeAt = 11;
constexpr std::size_t kDisplacementAt = 12;  // 32 bits
constexpr std::size_t kLengthAt = 16;
constexpr std::size_t kDecimalsAt = 17;
constexpr std::size_t kWorkAreaAt = 20;
constexpr char kCharacterType = 'C';
constexpr char kWorkArea = 1;
constexpr std::uint32_t kDisplacementBias = 4;

// Records: the deletion flag, then the columns without gaps.
constexpr std::size_t kDeletionFlagAt = 0;
constexpr std::size_t kFirstColumnAt = 1;
constexpr char kNotDeleted = 0;

struct Column {
  int number;  // the address field, also naming the column
  std::size_t length;
};

// The order and lengths here drive both the descriptors and the records, so the two agree. The
// lengths add up to 357, which with the deletion flag makes kDbaseRecordSize; a changed column
// also means changing the size constants, and an added one moves kTerminatorAt.
constexpr Column kColumns[] = {
    {kTitel, 15},  {kName, 30},  {kVorname, 30}, {kStrasse, 30}, {kPlz, 4},       {kOrt, 30},     {kTelPriv, 20},
    {kGeboren, 8}, {kFirma, 30}, {kBeruf, 30},   {kFax, 30},     {kTelBeruf, 20}, {kBemerk1, 40}, {kBemerk2, 40},
};

}  // namespace

// Years a century apart can share a byte: 1901 and 2001 both give 1.
std::uint8_t DbaseYearByte(int year) {
  int value = year - 1900;
  if (value > 100) value -= 100;
  return static_cast<std::uint8_t>(value);
}

std::string DbaseHeader(std::uint32_t record_count, const CalendarDate& date) {
  // The zero fill supplies every header byte that is not set below.
  std::string header(kDbaseHeaderSize, '\0');
  header[kVersionAt] = kVersion;
  header[kYearAt] = static_cast<char>(DbaseYearByte(date.year));
  header[kMonthAt] = static_cast<char>(date.month);
  header[kDayAt] = static_cast<char>(date.day);
  PutLittleEndian32(header, kRecordCountAt, record_count);
  PutLittleEndian16(header, kHeaderSizeAt, static_cast<std::uint16_t>(kDbaseHeaderSize));
  PutLittleEndian16(header, kRecordSizeAt, static_cast<std::uint16_t>(kDbaseRecordSize));
  // Two offsets advance together: descriptor by 32 within the header, column_at by the column's
  // length within a record. The second column has its descriptor at 64 and its data at 1 + 15 =
  // 16, so its displacement value is 20.
  std::size_t descriptor = kDescriptorsAt;
  std::size_t column_at = kFirstColumnAt;
  for (const Column& c : kColumns) {
    PutText(header, descriptor + kNameAt, FieldInfo(c.number).name, kNameLength);
    header[descriptor + kTypeAt] = kCharacterType;
    PutLittleEndian32(header, descriptor + kDisplacementAt, static_cast<std::uint32_t>(column_at) + kDisplacementBias);
    header[descriptor + kLengthAt] = static_cast<char>(c.length);
    header[descriptor + kDecimalsAt] = 0;
    header[descriptor + kWorkAreaAt] = kWorkArea;
    descriptor += kDescriptorSize;
    column_at += c.length;
  }
  header[kTerminatorAt] = kTerminator;
  return header;
}

std::string DbaseRecord(const AddressRecord& record) {
  std::string bytes(kDbaseRecordSize, '\0');
  bytes[kDeletionFlagAt] = kNotDeleted;
  // Walks the columns as DbaseHeader does, so each field lands at the offset its descriptor
  // implies.
  std::size_t column_at = kFirstColumnAt;
  for (const Column& c : kColumns) {
    PutText(bytes, column_at, FullField(record, c.number), c.length);
    column_at += c.length;
  }
  return bytes;
}

ExportFormat DbaseFormat(const CalendarDate& date) {
  // The date is captured by value because the returned format keeps this function and calls it
  // later, when the parameter may be gone. The count is narrowed to the header's 32-bit field.
  auto head = [date](std::int64_t count) { return DbaseHeader(static_cast<std::uint32_t>(count), date); };
  return {".dbf", head, DbaseRecord};
}

void ExportDbase(Platform& platform, AddressFile& addresses, std::string_view file_name) {
  // The clock is read once, before the export starts. The returned code can be dropped, as
  // WriteExportFile has already reported a failure.
  WriteExportFile(platform, addresses, file_name, DbaseFormat(platform.clock.Today()));
}

}  // namespace brevanto
