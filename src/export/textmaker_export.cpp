// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/textmaker_export.h"

#include <cstddef>

#include "export/export_writer.h"

namespace brevanto {

namespace {

constexpr int kEmpty = 0;  // a field that is always empty
constexpr std::size_t kWhole = std::string::npos;
constexpr std::size_t kRemarkLength = 38;

struct LineField {
  int number;  // the address field, or kEmpty
  std::size_t length;
};

constexpr LineField kLineFields[] = {
    {kTitel, kWhole},          {kEmpty, 0},        {kName, kWhole},     {kEmpty, 0},
    {kVorname, kWhole},        {kStrasse, kWhole}, {kPlz, kWhole},      {kOrt, kWhole},
    {kTelPriv, kWhole},        {kFax, kWhole},     {kTelBeruf, kWhole}, {kBemerk1, kRemarkLength},
    {kBemerk2, kRemarkLength},
};

}  // namespace

std::string TextMakerLine(const AddressRecord& record) {
  std::string line;
  bool first = true;
  for (const LineField& f : kLineFields) {
    if (!first) line += ',';
    first = false;
    line += '"';
    // The field's text as its length byte counts it (blank-padded in every
    // record the program writes), not the characters behind it.
    if (f.number != kEmpty) line += StoredField(record, f.number).substr(0, f.length);
    line += '"';
  }
  line += "\"\r\n";
  return line;
}

ExportFormat TextMakerFormat() { return {".tm", nullptr, TextMakerLine}; }

void ExportTextMaker(Platform& platform, AddressFile& addresses, std::string_view file_name) {
  WriteExportFile(platform, addresses, file_name, TextMakerFormat());
}

}  // namespace brevanto
