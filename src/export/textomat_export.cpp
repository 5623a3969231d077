// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/textomat_export.h"

#include "export/byte_layout.h"
#include "export/export_writer.h"

namespace brevanto {

namespace {

constexpr char kLeadByte = static_cast<char>(255);

// Where the fields stand in a block; the bytes between them stay 0.
struct BlockField {
  int number;
  std::size_t offset;
  std::size_t length;
};

constexpr BlockField kBlockFields[] = {
    {kTitel, 0, 5}, {kName, 6, 16}, {kVorname, 22, 12}, {kStrasse, 35, 24},
    {kPlz, 60, 4},  {kOrt, 65, 19}, {kTelPriv, 85, 20},
};
constexpr std::size_t kBlanksAt = 105;
constexpr std::size_t kBlanksLength = 9;

}  // namespace

std::string TextomatHead(std::int64_t record_count) {
  std::string count_block(kTextomatBlockSize, '\0');
  // Five or more digits still fit; the program's files stay far below that.
  const std::string digits = std::to_string(record_count);
  PutText(count_block, 0, digits, kTextomatBlockSize);
  return std::string(1, kLeadByte) + count_block;
}

std::string TextomatBlock(const AddressRecord& record) {
  std::string block(kTextomatBlockSize, '\0');
  for (const BlockField& f : kBlockFields) PutText(block, f.offset, FullField(record, f.number), f.length);
  PutText(block, kBlanksAt, std::string(kBlanksLength, ' '), kBlanksLength);
  return block;
}

ExportFormat TextomatFormat() { return {".dat", TextomatHead, TextomatBlock}; }

void ExportTextomat(Platform& platform, AddressFile& addresses, std::string_view file_name) {
  WriteExportFile(platform, addresses, file_name, TextomatFormat());
}

}  // namespace brevanto
