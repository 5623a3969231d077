// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "records/address_record.h"
#include "screens/main_screen.h"
#include "support/test_machine.h"
#include "text/cp437.h"

namespace brevanto {

// Address files for the tests of the editor, appending and the new file: records
// by name, whole files as bytes, and a machine with a prepared file bound as the
// current address file.

// A blank record with NAME set (UTF-8 in, CP437 stored).
inline AddressRecord Named(std::string_view name) {
  AddressRecord record = MakeBlankRecord();
  SetField(record, kName, cp437(name));
  return record;
}

inline std::string BytesOf(const AddressRecord& record) {
  return std::string(record.bytes.begin(), record.bytes.end());
}

// The bytes of a file of records named by the texts.
inline std::string FileOf(std::initializer_list<std::string_view> names) {
  std::string bytes;
  for (auto name : names) bytes += BytesOf(Named(name));
  return bytes;
}

// A file of count records named N0, N1, ...
inline std::string NumberedFile(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += BytesOf(Named("N" + std::to_string(i)));
  return bytes;
}

// The NAME fields of a file's records, trailing blanks cut, in UTF-8.
inline std::vector<std::string> NamesIn(const std::string& bytes) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at + kAddressRecordSize <= bytes.size(); at += kAddressRecordSize) {
    std::string name = bytes.substr(at + FieldInfo(kName).offset + 1, FieldInfo(kName).capacity);
    names.push_back(Utf8FromCp437(name.substr(0, name.find_last_not_of(' ') + 1)));
  }
  return names;
}

// The keys of a whole new address on the entry form: each text typed into its
// field followed by Return, then Return up to and including the one in field
// 14, which writes the address.
inline void TypeAddress(ScriptedKeys& keys, std::initializer_list<std::string_view> fields) {
  int field = 0;
  for (auto text : fields) {
    keys.Type(text).Press("Return");
    ++field;
  }
  for (; field < kFieldCount; ++field) keys.Press("Return");
}

// A test machine whose current address file is C:\<name>, already written.
struct AddressMachine {
  TestMachine m;

  void Prepare(const std::string& bytes, const std::string& name = "A.QMD") {
    m.drive.WriteFile(name, bytes);
    m.state.file_name = name;
    m.state.full_path = "C:\\" + name;
    m.state.address_file.Bind(m.state.full_path);
  }
  void Prepare(std::initializer_list<std::string_view> names) { Prepare(FileOf(names)); }
  std::string Bytes(const std::string& name = "A.QMD") const { return m.drive.ReadFile(name); }
  std::vector<std::string> Names() const { return NamesIn(Bytes()); }

  // Runs body on the main screen as start-up leaves it (saved in slot 0).
  RunOutcome RunOnMainScreen(const std::function<void()>& body) {
    return m.Run([&] {
      m.console.SetBackground(kBlue);
      m.console.ClearScreen();
      DrawMainScreen(m.console, m.state.working_record, m.state.file_name);
      body();
    });
  }
};

}  // namespace brevanto
