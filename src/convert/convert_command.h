// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace brevanto {

// brevanto-convert's exit codes.
inline constexpr int kConvertDone = 0;
inline constexpr int kConvertDoneWithLosses = 1;  // cuts, replaced characters, values not taken
inline constexpr int kConvertBadInput = 2;        // bad input (named with its line) or a wrong call
inline constexpr int kConvertNotWritten = 3;      // the target could not be written; it stays as it was

// Where a run of brevanto-convert reads and writes besides its files.
struct ConvertIo {
  // Writes to standard output; false when that failed.
  std::function<bool(std::string_view)> write_out;
  // Reads standard input whole; false when that failed.
  std::function<bool(std::string&)> read_in;
  // The messages for standard error, German, one per line.
  std::string errors;
  CalendarDate today;
  // Whether standard output is a terminal: the export menu's formats hold raw
  // CP437 bytes, control bytes among them, and never go to one.
  bool out_is_terminal = false;
};

// Runs brevanto-convert with its arguments (without the program name):
//   export FILE.QMD [--to FORMAT] [-o OUT]
//   import IN FILE.QMD [--from FORMAT] [--replace]
//   query FILE.QMD TEXT
//   --help, --version
// Returns the exit code.
int RunConvert(const std::vector<std::string>& args, ConvertIo& io);

// The two commands, once their arguments are read.
struct ExportRequest {
  std::string address_file;  // host path
  std::string format = "vcard3";
  std::string output;  // host path; empty for standard output
};
int RunExport(const ExportRequest& request, ConvertIo& io);

struct ImportRequest {
  std::string input;         // host path, "-" for standard input
  std::string address_file;  // host path
  std::string format = "auto";
  bool replace = false;
};
int RunImport(const ImportRequest& request, ConvertIo& io);

// The addresses with an e-mail address whose name, first name, firm or e-mail
// address holds the text, in the form of mutt's query_command: a first line for
// the user, then one line "address<TAB>name<TAB>firm" for each e-mail address
// found (a labelled one's label after the firm). Exit 0 with a line found, 1
// (kConvertDoneWithLosses) without.
struct QueryRequest {
  std::string address_file;  // host path
  std::string text;
};
int RunQuery(const QueryRequest& request, ConvertIo& io);

}  // namespace brevanto
