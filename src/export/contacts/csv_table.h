#pragma once
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/contacts/import_error.h"

namespace brevanto {

// The field separator of a file: the comma, semicolon or tab that occurs most
// often outside quotes in its first non-empty line (a comma when none does).
char GuessCsvSeparator(std::string_view text);

// The rows of a CSV text, read in one pass. A field in double quotes may hold
// the separator, line breaks and doubled quotes; a quote anywhere else (inside
// an unquoted field, or after a closing quote before the separator) is an
// error, not a guess. CR, LF and CR LF all end a row; empty lines give no row.
// Blanks around unquoted fields are kept.
//
// The fields are views: into the text read, which must outlive the table, or,
// for a quoted field with doubled quotes, into the table's own storage.
class CsvTable {
 public:
  // Reads all rows of the text (already UTF-8). Returns false with the line for
  // malformed input; the rows read until then stay.
  bool Read(std::string_view text, char separator, ImportError& error);

  std::size_t RowCount() const { return rows_.size(); }
  // The fields of a row, from 0.
  std::span<const std::string_view> Fields(std::size_t row) const {
    return {fields_.data() + rows_[row].first, rows_[row].count};
  }
  // The input line where the row's first field ends, from 1.
  int Line(std::size_t row) const { return rows_[row].line; }

 private:
  struct RowExtent {
    int line = 0;
    std::size_t first = 0;  // its first field in fields_
    std::size_t count = 0;
  };

  // Reads the row that begins at `at` and moves `at` to the CR or LF that ends
  // it (or the end of the text); false with the error for a malformed row.
  bool ReadRow(std::size_t& at, ImportError& error);
  // Reads the quoted field whose opening quote stands at `at` into field, and
  // moves `at` past its closing quote; false when the text ends before that.
  bool ReadQuoted(std::size_t& at, std::string_view& field);
  // Reads the field without quotes that begins at `at`, and moves `at` to the
  // separator, CR or LF after it, the end of the text, or a quote inside it.
  std::string_view ReadPlain(std::size_t& at);
  // The quoted field's text with each doubled quote made one, in unquoted_.
  std::string_view Undoubled(std::string_view quoted);
  // Line from 1 of the text's offset; offsets asked for never decrease.
  int LineAt(std::size_t offset);
  // Sets the error of a malformed row and returns false.
  static bool Fail(int line, const char* reason, ImportError& error);

  std::string_view text_;
  char separator_ = ',';
  std::vector<std::string_view> fields_;  // all rows' fields, one row after the other
  std::vector<RowExtent> rows_;
  // The texts of quoted fields with doubled quotes, one after the other. Its
  // room is taken once for all of them, so views into it stay valid.
  std::string unquoted_;
  std::size_t line_offset_ = 0;  // where the line count below was taken
  int line_ = 1;
};

// One row: every field in double quotes (quotes inside doubled), separated by
// commas, ending in CR LF.
std::string CsvLine(std::initializer_list<std::string_view> fields);
// Appends the same row to out.
void AppendCsvLine(std::string& out, std::initializer_list<std::string_view> fields);

}  // namespace brevanto
