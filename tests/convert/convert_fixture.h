// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs of brevanto-convert inside the test process, on a temporary directory,
// and the address files they read and write.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_command.h"
#include "records/address_record.h"
#include "support/address_files.h"
#include "support/temp_drive.h"
#include "text/cp437.h"

namespace brevanto {

namespace convert_test {

using address_files::Address;

// The day the tests run on, for the century rule of two-digit years.
inline constexpr CalendarDate kToday{2026, 12, 25, 5};

struct ConvertRun {
  int code = -1;
  std::string out;     // standard output
  std::string errors;  // standard error
};

// Runs the command with arguments; paths in them are host paths. stdin_bytes
// is what standard input holds.
inline ConvertRun Convert(const std::vector<std::string>& args, const std::string& stdin_bytes = "",
                          const CalendarDate& today = kToday, bool stdout_is_terminal = false) {
  ConvertRun run;
  ConvertIo io;
  io.write_out = [&](std::string_view bytes) {
    run.out.append(bytes);
    return true;
  };
  io.read_in = [&](std::string& bytes) {
    bytes = stdin_bytes;
    return true;
  };
  io.today = today;
  io.out_is_terminal = stdout_is_terminal;
  run.code = RunConvert(args, io);
  run.errors = io.errors;
  return run;
}

// The text of the fixture file of that name, written by hand after the layout
// the tool documents for its export.
inline std::string FixturePath(std::string_view name) {
  return std::string(BREVANTO_TEST_SOURCE_DIR) + "/convert/fixtures/" + std::string(name);
}

// The fields of a record that are not blank, by name, in UTF-8 without the padding.
inline std::map<std::string, std::string> FilledFields(const AddressRecord& record) {
  std::map<std::string, std::string> fields;
  for (int n = 1; n <= kFieldCount; ++n) {
    std::string text = StoredField(record, n);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) fields[FieldInfo(n).name] = Utf8FromCp437(text);
  }
  return fields;
}

// Every length byte equal to its field's capacity: the form the program writes.
inline bool IsWellFormed(const AddressRecord& record) {
  for (int n = 1; n <= kFieldCount; ++n)
    if (record.bytes[FieldInfo(n).offset] != FieldInfo(n).capacity) return false;
  return true;
}

}  // namespace convert_test

}  // namespace brevanto
