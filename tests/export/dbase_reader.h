// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small reader of dBASE III tables, written from the published layout of the
// format and independent of the writer: it finds the columns from the
// descriptors (ignoring the displacement values, as readers do), checks the
// structure and hands out the rows. Failures of the structure are collected as
// texts, so a test can show all of them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace brevanto {

namespace export_test {

struct DbaseColumn {
  std::string name;
  char type = 0;
  int length = 0;
};

struct DbaseTable {
  int version = 0;
  int year_byte = 0, month = 0, day = 0;
  std::uint32_t record_count = 0;
  int header_size = 0, record_size = 0;
  std::vector<DbaseColumn> columns;
  std::vector<bool> deleted;                             // per row
  std::vector<std::map<std::string, std::string>> rows;  // column name -> UTF-8 value, blanks kept
  std::vector<std::string> problems;                     // empty when the table is well formed
};

inline DbaseTable ReadDbaseTable(const std::string& file) {
  DbaseTable t;
  auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(file[at]); };
  auto u16 = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
  if (file.size() < 33) {
    t.problems.push_back("shorter than a header");
    return t;
  }
  t.version = byte(0);
  t.year_byte = byte(1);
  t.month = byte(2);
  t.day = byte(3);
  t.record_count = static_cast<std::uint32_t>(u16(4) | u16(6) << 16);
  t.header_size = u16(8);
  t.record_size = u16(10);
  if (t.version != 3) t.problems.push_back("version is not 3 (dBASE III without memo)");
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) t.problems.push_back("date out of range");

  std::size_t at = 32;
  for (; at + 32 <= file.size() && byte(at) != 0x0D; at += 32) {
    DbaseColumn c;
    std::size_t end = 0;
    while (end < 11 && file[at + end] != '\0') ++end;
    c.name = file.substr(at, end);
    for (std::size_t i = end; i < 11; ++i)
      if (file[at + i] != '\0') t.problems.push_back("name of " + c.name + " not filled with zeros");
    for (char ch : c.name)
      if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'))
        t.problems.push_back("bad name " + c.name);
    c.type = file[at + 11];
    c.length = byte(at + 16);
    if (c.type == 'C' && byte(at + 17) != 0) t.problems.push_back("decimals of character column " + c.name);
    t.columns.push_back(c);
  }
  if (at >= file.size() || byte(at) != 0x0D) t.problems.push_back("no header terminator 0x0D");
  if (static_cast<std::size_t>(t.header_size) != at + 1)
    t.problems.push_back("header size does not end behind the terminator");
  int sum = 1;
  for (const auto& c : t.columns) sum += c.length;
  if (sum != t.record_size) t.problems.push_back("record size is not 1 + the column lengths");

  std::size_t expected = static_cast<std::size_t>(t.header_size) + std::size_t{t.record_count} * t.record_size;
  if (file.size() != expected && !(file.size() == expected + 1 && byte(expected) == 0x1A))
    t.problems.push_back("file size does not match header size + count * record size");
  if (!t.problems.empty()) return t;

  for (std::uint32_t r = 0; r < t.record_count; ++r) {
    std::size_t row_at = t.header_size + std::size_t{r} * t.record_size;
    char flag = file[row_at];
    if (flag != ' ' && flag != '*' && flag != '\0')
      t.problems.push_back("bad deletion flag in row " + std::to_string(r));
    t.deleted.push_back(flag == '*');
    std::map<std::string, std::string> row;
    std::size_t field_at = row_at + 1;
    for (const auto& c : t.columns) {
      row[c.name] = Utf8FromCp437(file.substr(field_at, c.length));
      field_at += c.length;
    }
    t.rows.push_back(row);
  }
  return t;
}

}  // namespace export_test

}  // namespace brevanto
