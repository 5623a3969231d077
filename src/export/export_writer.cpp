// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_writer.h"

#include <algorithm>
#include <string>

#include "console/dos_error_text.h"
#include "console/message_boxes.h"
#include "export/export_file_name.h"
#include "platform/dos_error.h"
#include "platform/safe_rewrite.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

int WriteBytes(DosFile& file, const std::string& bytes) {
  std::size_t count = 0;
  int code = file.Write(bytes.data(), bytes.size(), count);
  if (code == dos::kOk && count != bytes.size()) code = dos::kWriteFault;
  return code;
}

// Reads the addresses in file order and hands the head and each address's
// bytes to put, in that order; stops at the first failure.
int ProduceExport(AddressFile& addresses, const ExportFormat& format,
                  const std::function<int(const std::string&)>& put) {
  if (!addresses.IsOpen())
    if (int code = addresses.Open(OpenMode::kRead)) return code;
  if (int code = addresses.Seek(0)) return code;
  const std::int64_t count = addresses.RecordCount();
  if (format.head)
    if (int code = put(format.head(count))) return code;
  AddressRecord record;
  for (std::int64_t k = 0; k < count; ++k) {
    // The record goes to the format as the file holds it: each format decides
    // whether a field's length byte counts (see ExportFormat::record).
    if (int code = addresses.Read(record.bytes.data())) return code;
    if (int code = put(format.record(record))) return code;
  }
  return dos::kOk;
}

// Writes the export into the open work file piece by piece.
int FillExport(AddressFile& addresses, DosFile& out, const ExportFormat& format) {
  return ProduceExport(addresses, format, [&](const std::string& bytes) { return WriteBytes(out, bytes); });
}

// The note after an export that left out the incomplete last record.
void ShowPartialRecordLeftOut(Console& console, std::int64_t bytes) {
  HighBeep(console);
  std::string count = "  (";
  count += std::to_string(bytes);
  count += " Bytes) nicht exportiert";
  WideNoteBox(console, cp437("  Letzte Adresse unvollständig"), count);
  WaitForEsc(console);
}

}  // namespace

int ExportBytes(AddressFile& addresses, const ExportFormat& format, std::string& bytes) {
  bytes.clear();
  if (!addresses.IsOpen())
    if (int code = addresses.Open(OpenMode::kRead)) return code;
  // Room for the whole export at once, so that a large one is not copied on as it grows (its
  // pages are only touched as it fills): an address takes a few hundred bytes in every format.
  constexpr std::size_t kRoomPerAddress = 768;
  bytes.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, addresses.RecordCount())) * kRoomPerAddress + 4096);
  return ProduceExport(addresses, format, [&](const std::string& piece) {
    bytes += piece;
    return dos::kOk;
  });
}

int WriteExportFile(Platform& platform, AddressFile& addresses, std::string_view file_name,
                    const ExportFormat& format) {
  const std::string target = ExportFileName(file_name, format.extension);
  const int code = SafeRewriteBytes(platform.files, target, FileAccess::kShared,
                                    [&](DosFile& out) { return FillExport(addresses, out, format); });
  const std::int64_t left_out = addresses.PartialRecordSize();
  addresses.Close();
  if (code != dos::kOk) ReportDosError(platform.console, code);
  else if (left_out > 0) ShowPartialRecordLeftOut(platform.console, left_out);
  return code;
}

}  // namespace brevanto
