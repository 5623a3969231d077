// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "records/address_record.h"
#include "support/test_machine.h"
#include "text/cp437.h"

namespace brevanto {

// Helpers for the print tests: address files on the test machine's drive,
// the keys of the pick lists, and the printer's byte sequences.
namespace print_test {

// A print command as the user starts it: the keys of its boxes, then the command.
struct PrintCommand {
  const char* name;
  std::vector<std::string> keys;
  std::function<void(TestMachine&)> run;
  bool loops_over_the_file = true;  // it checks for Esc between addresses
};

// The mode lines the printer gets.
inline const std::string kPcl10 =
    "\x1b"
    "E"
    "\x1b"
    "(s10H\r\n";
inline const std::string kPcl16 =
    "\x1b"
    "E"
    "\x1b"
    "(s16H\r\n";
inline const std::string kSi = "\x0f\r\n";
inline const std::string kDc2 = "\x12\r\n";
inline const std::string kFormFeedLine = "\x0c\r\n";
inline const std::string kCrLf = "\r\n";

// Runs a print command as a user who types the script and then presses nothing
// while the job runs. A key check on an empty script ends a test's run, and the
// print jobs check for a key between two addresses; so one more key, a day of
// fake time away, closes the script: the checks find nothing, and a wait for a
// key the script does not hold still ends the run (after reading that key).
inline RunOutcome RunJob(TestMachine& m, const std::function<void()>& job) {
  m.keys.After(24LL * 3600 * 1000).Press("x");
  return m.Run(job);
}
// True when the run read every key of the script but the closing one.
inline bool ScriptUsedUp(const TestMachine& m) { return m.keys.Remaining() == 1; }

// An address with the given fields set (UTF-8 texts), the rest blank.
inline AddressRecord Address(std::initializer_list<std::pair<int, std::string>> fields) {
  AddressRecord record = MakeBlankRecord();
  for (const auto& [field, text] : fields) SetField(record, field, cp437(text));
  return record;
}

// Addresses numbered from 1: NAME "Name<n>", VORNAME "Vor<n>", STRASSE
// "Weg <n>", PLZ "1000", ORT "Ort<n>".
inline std::vector<AddressRecord> NumberedAddresses(int count) {
  std::vector<AddressRecord> records;
  for (int n = 1; n <= count; ++n) {
    const std::string number = std::to_string(n);
    records.push_back(Address({{kName, "Name" + number},
                               {kVorname, "Vor" + number},
                               {kStrasse, "Weg " + number},
                               {kPlz, "1000"},
                               {kOrt, "Ort" + number}}));
  }
  return records;
}

// Writes the records as the file name in C:\ and makes it the program's open
// file (file name, full path, address file bound), as opening it would.
inline void UseAddressFile(TestMachine& m, const std::vector<AddressRecord>& records,
                           const std::string& name = "ADR.QMD") {
  std::string bytes;
  for (const auto& record : records) bytes.append(record.bytes.begin(), record.bytes.end());
  m.drive.WriteFile(name, bytes);
  m.state.file_name = name;
  m.state.full_path = "C:\\" + name;
  m.state.address_file.Bind(m.state.full_path);
}

// The keys that tick the given fields in the print-fields box and leave it with Return.
inline std::vector<std::string> PickFieldsKeys(const std::set<int>& fields) {
  std::vector<std::string> keys;
  for (int field = 1; field <= kFieldCount; ++field) {
    if (fields.count(field) != 0) keys.push_back("Space");
    keys.push_back("Down");
  }
  keys.push_back("Return");
  return keys;
}

// A field as stored: the text blank-padded to the field's capacity.
inline std::string Stored(int field, const std::string& text) {
  std::string stored = cp437(text);
  stored.resize(static_cast<std::size_t>(FieldInfo(field).capacity), ' ');
  return stored;
}

// The printer's bytes split at each form feed line: the pieces between them.
inline std::vector<std::string> Pages(const std::string& bytes) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t at; (at = bytes.find(kFormFeedLine, start)) != std::string::npos; start = at + kFormFeedLine.size())
    pages.push_back(bytes.substr(start, at - start));
  pages.push_back(bytes.substr(start));
  return pages;
}

// The number of occurrences of a text.
inline int Count(const std::string& haystack, const std::string& needle) {
  int count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size()))
    ++count;
  return count;
}

}  // namespace print_test

}  // namespace brevanto
