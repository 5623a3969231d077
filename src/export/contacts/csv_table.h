#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "export/contacts/import_error.h"

namespace brevanto {

// CSV through Debian's libcsv: quoted fields with doubled quotes and line breaks
// inside, in strict mode so that a stray quote is an error, not a guess.

struct CsvRow {
  int line = 0;  // the input line where the row's first field ends, from 1
  std::vector<std::string> fields;
};

// The field separator of a file: the comma, semicolon or tab that occurs most
// often outside quotes in its first non-empty line (a comma when none does).
char GuessCsvSeparator(std::string_view text);

// All rows of the text (already UTF-8); empty lines give no row. Blanks around
// unquoted fields are kept. Returns false with the line for malformed input.
bool ReadCsvRows(std::string_view text, char separator, std::vector<CsvRow>& rows, ImportError& error);

// One row: every field in double quotes (quotes inside doubled), separated by
// commas, ending in CR LF.
std::string CsvLine(std::initializer_list<std::string_view> fields);
// Appends the same row to out.
void AppendCsvLine(std::string& out, std::initializer_list<std::string_view> fields);

}  // namespace brevanto
