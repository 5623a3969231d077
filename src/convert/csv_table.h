// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/import_error.h"
#include "convert/text_encoding.h"

namespace brevanto {

// The field separator of a file: the comma, semicolon or tab that occurs most
// often outside quotes in its first non-empty line (a comma when none does).
char GuessCsvSeparator(std::string_view text);

// The rows of a CSV text, read one after the other in one pass. A field in
// double quotes may hold the separator, line breaks and doubled quotes; a
// quote anywhere else (inside an unquoted field, or after a closing quote
// before the separator) is an error, not a guess. CR CR LF, CR LF, LF and CR
// all end a row; empty lines give no row. Blanks around unquoted fields are kept.
//
// A row's fields are views, valid until the next row is read: into the text,
// which must outlive the reader, or, for a quoted field with doubled quotes,
// into the reader's own storage.
class CsvReader {
 public:
  // The text (already UTF-8) and its separator: comma, semicolon or tab.
  CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

  enum class Step { kRow, kEnd, kMalformed };
  // Reads the next row: kRow with Fields() and Line() set; kEnd after the last
  // one; kMalformed with the error and its line (nothing is read after it).
  Step Next(ImportError& error);
  // Reads the rows that are left, for the error of the first malformed one:
  // true when there is none.
  bool NoMalformedRowLeft(ImportError& error);

  // The fields of the row read last.
  std::span<const std::string_view> Fields() const { return fields_; }
  // The input line where its first field ends, from 1.
  int Line() const { return row_line_; }
  // Where the text goes on after it.
  std::size_t Offset() const { return at_; }

 private:
  // A quoted field with doubled quotes: its place in fields_ and its text in undoubled_.
  struct Undoubled {
    std::size_t field = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
  };

  // Reads the row that begins at at_ and moves at_ to the CR or LF that ends
  // it (or the end of the text); false with the error for a malformed row.
  bool ReadRow(ImportError& error);
  // Reads the quoted field whose opening quote stands at at_ into fields_, and
  // moves at_ past its closing quote; false when the text ends before that.
  bool ReadQuoted();
  // Reads the field without quotes that begins at at_ into fields_, and moves
  // at_ to the separator, CR or LF after it, the end of the text, or a quote
  // inside it.
  void ReadPlain();
  // Line from 1 of the text's offset; offsets asked for never decrease.
  int LineAt(std::size_t offset);
  // Sets the error of a malformed row and returns false.
  static bool Fail(int line, const char* reason, ImportError& error);

  std::string_view text_;
  char separator_ = ',';
  std::size_t at_ = 0;
  std::vector<std::string_view> fields_;  // the row's
  int row_line_ = 0;
  // The texts of the row's quoted fields with doubled quotes, one after the other.
  std::string undoubled_text_;
  std::vector<Undoubled> undoubled_;
  LineEndFinder line_ends_{text_};
  std::size_t line_offset_ = 0;  // where the line count below was taken
  int line_ = 1;
};

// One row: every field in double quotes (quotes inside doubled), separated by
// commas, ending in CR LF.
std::string CsvLine(std::initializer_list<std::string_view> fields);
// Appends the same row to out.
void AppendCsvLine(std::string& out, std::initializer_list<std::string_view> fields);

}  // namespace brevanto
