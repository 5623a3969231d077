// SPDX-License-Identifier: GPL-3.0-or-later
// The record reader: any bytes as an address file on a temporary drive, read
// record by record through AddressFile and ReadRecordAt, and written back.
#include <cstdint>
#include <string>

#include "console/console.h"
#include "fuzz_check.h"
#include "platform/dos_error.h"
#include "records/address_file.h"
#include "records/address_record.h"
#include "support/fakes.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

std::string BytesOf(const AddressRecord& record) { return std::string(record.bytes.begin(), record.bytes.end()); }

// What a well-formed record holds for raw stored bytes: each field's counted
// characters (never more than its capacity), blanks behind them, every length
// byte equal to the capacity; the bytes between fields as stored.
std::string Expected(const std::string& raw) {
  std::string out = raw;
  for (int n = 1; n <= kFieldCount; ++n) {
    const FieldLayout& f = FieldInfo(n);
    const int length = std::min<int>(static_cast<unsigned char>(raw[f.offset]), f.capacity);
    out[f.offset] = static_cast<char>(f.capacity);
    for (int i = 0; i < f.capacity; ++i) out[f.offset + 1 + i] = i < length ? raw[f.offset + 1 + i] : ' ';
  }
  return out;
}

struct World {
  TempDrive drive;
  FakeClock clock;
  ScriptedKeys keys{clock};
  HeadlessDisplay display;
  RecordingSound sound{clock};
  Console console{display, keys, clock, sound};
};

}  // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  world.drive.WriteFile("A.QMD", bytes);

  AddressFile file(world.drive.fs());
  file.Bind("C:\\A.QMD");
  FUZZ_CHECK(file.Open() == dos::kOk, "the file opens");
  const std::int64_t count = static_cast<std::int64_t>(size / kAddressRecordSize);
  FUZZ_CHECK(file.RecordCount() == count, "only whole records count");

  AddressRecord record;
  for (std::int64_t k = 0; k < count; ++k) {
    ReadRecordAt(file, record, static_cast<int>(k));
    const std::string raw = bytes.substr(static_cast<std::size_t>(k) * kAddressRecordSize, kAddressRecordSize);
    FUZZ_CHECK(BytesOf(record) == Expected(raw), "record " + std::to_string(k) + " is read well formed");
    for (int n = 1; n <= kFieldCount; ++n)
      FUZZ_CHECK(StoredField(record, n).size() == static_cast<std::size_t>(FieldInfo(n).capacity),
                 "a field read is its full capacity");
    AddressRecord again = record;
    NormaliseRecord(again);
    FUZZ_CHECK(BytesOf(again) == BytesOf(record), "a well-formed record stays as it is");
  }
  // At and behind the end: the blank record, and the file is left alone.
  ReadRecordAt(file, record, static_cast<int>(count));
  FUZZ_CHECK(BytesOf(record) == BytesOf(MakeBlankRecord()), "behind the end stands the blank record");
  ReadRecordAt(file, record, -1);
  FUZZ_CHECK(BytesOf(record) == BytesOf(MakeBlankRecord()), "before the start stands the blank record");

  // The first record written back in place, then one appended: the file holds
  // them well formed, and nothing else of it changes.
  if (count > 0) {
    ReadRecordAt(file, record, 0);
    file.Seek(0);  // standing at the end, WriteRecordAt would append
    FUZZ_CHECK(WriteRecordAt(world.console, file, record, 0), "the record is written back");
  }
  AddressRecord appended = MakeBlankRecord();
  SetField(appended, kName, bytes.substr(0, 30));
  file.Seek(count);
  FUZZ_CHECK(WriteRecordAt(world.console, file, appended, static_cast<std::uint32_t>(count) + 7),
             "a record is appended");
  FUZZ_CHECK(file.Close() == dos::kOk, "the file closes");

  const std::string after = world.drive.ReadFile("A.QMD");
  const std::size_t whole = static_cast<std::size_t>(count) * kAddressRecordSize;
  const std::string tail = bytes.substr(whole);
  FUZZ_CHECK(after.size() == bytes.size() + kAddressRecordSize, "one record more, the incomplete tail kept");
  if (count > 0)
    FUZZ_CHECK(after.substr(0, kAddressRecordSize) == Expected(bytes.substr(0, kAddressRecordSize)),
               "the record written back is the one read");
  if (count > 1)
    FUZZ_CHECK(after.substr(kAddressRecordSize, whole - kAddressRecordSize) ==
                   bytes.substr(kAddressRecordSize, whole - kAddressRecordSize),
               "the other records keep their bytes");
  FUZZ_CHECK(after.substr(whole, kAddressRecordSize) == BytesOf(appended),
             "the appended record follows the whole ones");
  FUZZ_CHECK(after.substr(whole + kAddressRecordSize) == tail, "the incomplete tail follows it as it was");
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
