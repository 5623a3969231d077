// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under brevanto-convert's process times: a program with the same start (the same
// libraries, loaded the same way) that reads the same input and writes a target of the same
// size the same way, flushed to the disk through the same safe write, with no conversion in
// between. What brevanto-convert takes beyond it is the conversion itself.
//
// Usage: convert_floor export ADDRESSFILE BYTES [TARGET]   (standard output without a target)
//        convert_floor import INPUT ADDRESSFILE RECORDS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/contact_files.h"
#include "platform/safe_rewrite.h"
#include "records/address_file.h"
#include "records/address_record.h"

namespace brevanto {
namespace {

int ExportFloor(const std::string& address_file, std::size_t bytes, const char* target) {
  std::string errors;
  AddressFileLocation location;
  if (!LocateAddressFile(address_file, location, errors)) return 2;
  AddressFile addresses(*location.fs);
  addresses.Bind(location.dos_path);
  if (addresses.Open(OpenMode::kRead) != 0) return 2;
  addresses.SetBuffered();
  AddressRecord record;
  const std::int64_t count = addresses.RecordCount();
  for (std::int64_t k = 0; k < count; ++k)
    if (addresses.Read(record.bytes.data()) != 0) return 2;
  addresses.Close();
  const std::string out(bytes, 'x');
  if (target == nullptr) return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 3;
  return WriteHostFileSafely(target, out) == 0 ? 0 : 3;
}

int ImportFloor(const std::string& input, const std::string& address_file, int records) {
  std::string bytes, errors;
  if (ReadHostFile(input, bytes) != 0) return 2;
  AddressFileLocation location;
  if (!LocateAddressFile(address_file, location, errors)) return 2;
  const AddressRecord blank = MakeBlankRecord();
  return SafeRewrite(*location.fs, location.dos_path, kAddressRecordSize,
                     [&](RecordFile& work) {
                       work.SetBuffered();
                       for (int k = 0; k < records; ++k)
                         if (work.Write(blank.bytes.data()) != 0) return false;
                       return work.Flush() == 0;
                     }) == 0
             ? 0
             : 3;
}

}  // namespace
}  // namespace brevanto

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "export" && (argc == 4 || argc == 5))
    return brevanto::ExportFloor(argv[2], std::strtoul(argv[3], nullptr, 10), argc == 5 ? argv[4] : nullptr);
  if (what == "import" && argc == 5) return brevanto::ImportFloor(argv[2], argv[3], std::atoi(argv[4]));
  std::fputs("Aufruf: convert_floor export DATEI.QMD BYTES [ZIEL] | import QUELLE DATEI.QMD ADRESSEN\n", stderr);
  return 2;
}
