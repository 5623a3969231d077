// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader on any text: it reads it or refuses it naming a line of it;
// every row read, written again as the CSV export writes rows and read back,
// gives the same fields; and the contact import over the text gives contacts
// whose lines never go back, or a refusal that says why.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/csv_contacts.h"
#include "convert/csv_table.h"
#include "convert/text_encoding.h"
#include "fuzz_check.h"

namespace brevanto {

namespace {

// The row as the export writes it: each field quoted by AppendCsvLine, with commas between.
std::string WrittenRow(std::span<const std::string_view> fields) {
  std::string row;
  for (std::string_view field : fields) {
    if (!row.empty()) row += ',';
    AppendCsvLine(row, {field});
    row.resize(row.size() - 2);  // the CR LF that ends the one-field line
  }
  return row + "\r\n";
}

void CheckRowsReadBack(const std::string& text, char separator, std::size_t line_count) {
  CsvReader rows(text, separator);
  ImportError error;
  CsvReader::Step step;
  int previous_line = 1;
  while ((step = rows.Next(error)) == CsvReader::Step::kRow) {
    FUZZ_CHECK(!rows.Fields().empty(), "a row has a field");
    FUZZ_CHECK(rows.Line() >= previous_line && static_cast<std::size_t>(rows.Line()) <= line_count,
               "the row ends its first field on line " + std::to_string(rows.Line()));
    previous_line = rows.Line();
    const std::vector<std::string> fields(rows.Fields().begin(), rows.Fields().end());
    const std::string written = WrittenRow(rows.Fields());
    CsvReader again(written, ',');
    ImportError again_error;
    FUZZ_CHECK(again.Next(again_error) == CsvReader::Step::kRow, "the written row reads: " + Visible(written));
    FUZZ_CHECK(std::vector<std::string>(again.Fields().begin(), again.Fields().end()) == fields,
               "the written row reads back as it was: " + Visible(written));
    FUZZ_CHECK(again.Next(again_error) == CsvReader::Step::kEnd, "the written row is one row");
  }
  if (step == CsvReader::Step::kMalformed) {
    FUZZ_CHECK(error.line >= previous_line && static_cast<std::size_t>(error.line) <= line_count,
               "the refusal names line " + std::to_string(error.line));
    FUZZ_CHECK(!error.message.empty(), "a refusal says why");
  }
}

}  // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Lines end at CR CR LF, CR LF, LF and a lone CR alike.
  std::size_t line_count = 1;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = LineEndAt(text, at);
    line_count += end > 0 ? 1 : 0;
    at += end > 0 ? end : 1;
  }
  for (char separator : {',', ';', '\t'}) CheckRowsReadBack(text, separator, line_count);

  int previous_line = 0;
  const ContactSink check = [&](const Contact& c) {
    FUZZ_CHECK(c.line >= previous_line && static_cast<std::size_t>(c.line) <= line_count,
               "the address is on line " + std::to_string(c.line) + " after " + std::to_string(previous_line));
    previous_line = c.line;
  };
  ImportError error;
  CsvLayout found;
  if (!ReadCsvContacts(text, std::nullopt, check, error, found))
    FUZZ_CHECK(!error.message.empty(), "a refusal says why");
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
