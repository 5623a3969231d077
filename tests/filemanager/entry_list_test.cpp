// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/entry_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/field_edit.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Rows count from 1. The size column carries the row in which a name was first put, so a test can
// tell after sorting where it came from.
void Fill(EntryList& list, const std::vector<std::string>& names) {
  ClearList(list);
  int row = 1;
  for (const auto& name : names) {
    list[row].name = name;
    list[row].size = std::to_string(row);  // tells rows apart when names repeat
    ++row;
  }
  // The row behind the last name; for an empty input this is row 1, which makes the list empty.
  MarkEndRow(list, row);
}

// Both ends belong to the range, unlike the end row given to SortEntries.
std::vector<std::string> Names(const EntryList& list, int from, int to) {
  std::vector<std::string> names;
  for (int row = from; row <= to; ++row) names.push_back(list[row].name.str());
  return names;
}

// Name, size and kind hold 12, 8 and 11 characters. The kind is cut to exactly "Verzeichnis", so
// the row still counts as a directory.
TEST(BoundedText, KeepsTheFirstCharactersOfALongerText) {
  DirEntry entry;
  entry.name = "ABCDEFGHIJKLMNOP";
  entry.size = "123456789";
  entry.kind = "Verzeichnis und mehr";
  EXPECT_EQ(entry.name.view(), "ABCDEFGHIJKL");
  EXPECT_EQ(entry.size.view(), "12345678");
  EXPECT_EQ(entry.kind.view(), "Verzeichnis");
  EXPECT_TRUE(entry.IsDirectory());
}

// The end row is an ordinary row named "@", and its number is the entry count plus one.
TEST(EntryList, EndRowAndEmptyList) {
  auto list = std::make_unique<EntryList>();
  Fill(*list, {});
  EXPECT_TRUE(ListIsEmpty(*list));
  EXPECT_EQ(FindEndRow(*list), 1);
  Fill(*list, {"A       .QMD", "B       .QMD"});
  EXPECT_FALSE(ListIsEmpty(*list));
  EXPECT_EQ(FindEndRow(*list), 3);
  EXPECT_EQ(EntryCount(*list), 2);
  EXPECT_EQ((*list)[3].name.view(), "@");
  EXPECT_TRUE((*list)[3].size.empty());
  // Rows behind the storage read as empty rows (the last page reaches there).
  EXPECT_TRUE(list->Row(510).name.empty());
  EXPECT_TRUE(list->Row(kStoredRows).name.empty());
}

// Names compare byte by byte. In "ABC     .QMD" and "ABCD    .QMD" the fourth character decides,
// blank (32) before D (68), and the extension is not reached. The capital A umlaut is byte 142 in
// CP437; read as a signed value it would be negative and sort before every letter.
TEST(SortEntries, OrdersByCp437Bytes) {
  const std::string umlaut = cp437("ÄRGER   ");
  struct Case {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"ZETA    ", "..", "1ABC    ", "ALPHA   "}, {"..", "1ABC    ", "ALPHA   ", "ZETA    "}},
      // Padding blanks make the shorter base name sort first, whatever the extension.
      {{"ABCD    .QMD", "ABC     .QMD", "AB      .TXT"}, {"AB      .TXT", "ABC     .QMD", "ABCD    .QMD"}},
      // Bytes above 127 sort behind the letters (unsigned comparison).
      {{umlaut, "ZZZ     ", "AAA     "}, {"AAA     ", "ZZZ     ", umlaut}},
      {{"B       ", "A       "}, {"A       ", "B       "}},
      {{"ONLY    "}, {"ONLY    "}},
  };
  for (const auto& c : cases) {
    auto list = std::make_unique<EntryList>();
    Fill(*list, c.in);
    const int end = FindEndRow(*list);
    // The end row is passed as the limit and stays outside the sort. Its "@" (64) comes just
    // before "A" (65), so sorting it along would move it in front of the names and cut the list
    // short.
    SortEntries(*list, end, 1);
    EXPECT_EQ(Names(*list, 1, static_cast<int>(c.out.size())), c.out) << c.in.front();
    EXPECT_TRUE((*list)[end].IsEndRow());
  }
}

// The two calls cover rows 1 to 2 and rows 3 to 5, as with directories and files. ADIR came from
// row 2 and "A       .QMD" from row 5, and their sizes still say so.
TEST(SortEntries, SortsOnlyItsRangeAndMovesWholeRows) {
  auto list = std::make_unique<EntryList>();
  Fill(*list, {"ZDIR    ", "ADIR    ", "Z       .QMD", "M       .QMD", "A       .QMD"});
  SortEntries(*list, 3, 1);
  SortEntries(*list, 6, 3);
  EXPECT_EQ(Names(*list, 1, 5),
            (std::vector<std::string>{"ADIR    ", "ZDIR    ", "A       .QMD", "M       .QMD", "Z       .QMD"}));
  EXPECT_EQ((*list)[1].size.view(), "2");  // the size travelled with its name
  EXPECT_EQ((*list)[3].size.view(), "5");
}

TEST(SortEntries, LargeReversedRange) {
  auto list = std::make_unique<EntryList>();
  std::vector<std::string> names;
  // Numbers are filled up to three digits, 7 becoming "F007    ", so that text order equals number
  // order. The rows start fully reversed.
  for (int i = 500; i >= 1; --i)
    names.push_back("F" + std::string(3 - std::to_string(i).size(), '0') + std::to_string(i) + "    ");
  Fill(*list, names);
  SortEntries(*list, 501, 1);
  // The strict comparison also catches a row that was doubled while another was lost.
  for (int row = 1; row < 500; ++row) ASSERT_LT((*list)[row].name.view(), (*list)[row + 1].name.view()) << row;
}

// The blanks go both between base name and extension and at the end, which turns a row name into
// one the file functions can use.
TEST(ListNames, StripBlanksGivesTheFileName) {
  const std::pair<std::string, std::string> cases[] = {
      {"A       .QMD", "A.QMD"}, {"ABC     .QMD", "ABC.QMD"}, {"ARCHIV  ", "ARCHIV"}, {"..", ".."}};
  for (auto [row_name, file_name] : cases) {
    std::string name = row_name;
    EXPECT_EQ(StripBlanks(name), file_name);
  }
}

}  // namespace

}  // namespace brevanto
