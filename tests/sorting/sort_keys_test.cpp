// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "sorting/sort_keys.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Pairs are converted to code page 437 first, so its byte values decide, not the alphabet: ü is
// 0x81, ä 0x84, Ä 0x8E, ö 0x94, Ö 0x99, Ü 0x9A and ß 0xE1. That puts "Muz" before "Müller", since
// z is 0x7A. Pairs of equal keys expect false, so the order is strict.
TEST(KeyLess, BytesDecideWithoutFoldingAndTheShorterKeyFirst) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  const Case cases[] = {
      {"9", "A", true},
      {"Z", "a", true},
      {"z", "ü", true},
      {"ü", "ä", true},
      {"ä", "Ä", true},
      {"ö", "Ä", false},
      {"Ö", "ß", true},
      {"Ü", "ß", true},
      {" ", "!", true},
      {"Abc ", "Abcd", true},
      {"Abc", "Abcd", true},
      {"Abcd", "Abc", false},
      {"Meier", "Meier", false},
      {"Muz", "Müller", true},
      {"Müller", "Muz", false},
      {"", "a", true},
      {"", "", false},
      {"Zander", "albers", true},
      {"albers", "Albers", false},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyLess(cp437(c.a), cp437(c.b)), c.less) << c.a << " < " << c.b;
}

// A table whose entries 1..n hold the keys, with record numbers 0..n-1.
SortKeyTable TableOf(const std::vector<std::string>& keys) {
  SortKeyTable table;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Entries count from 1 while the keys and record numbers count from 0, so entry 1 carries
    // record 0. The keys must not outnumber the table's entries.
    table.Entry(static_cast<int>(i) + 1).key = keys[i];
    table.Entry(static_cast<int>(i) + 1).record = static_cast<std::int16_t>(i);
  }
  return table;
}

// Gives the record numbers in sorted order, since equal keys can be told apart only by the record
// they came with.
std::vector<int> RecordsAfterSort(const std::vector<std::string>& keys) {
  SortKeyTable table = TableOf(keys);
  QuickSortKeys(table, 1, static_cast<int>(keys.size()));
  std::vector<int> records;
  for (std::size_t k = 1; k <= keys.size(); ++k) records.push_back(table.Entry(static_cast<int>(k)).record);
  return records;
}

TEST(QuickSortKeys, OrderOfEqualKeysAsTheProcedureLeavesIt) {
  // Worked by hand through the procedure: pivot the middle entry, i and j
  // moving towards each other, an exchange also when both stand on equal keys.
  struct Case {
    std::vector<std::string> keys;
    std::vector<int> records;
    const char* why;
  };
  const Case cases[] = {
      {{"x", "x"}, {1, 0}, "two equal keys come out exchanged"},
      {{"x", "x", "x"}, {2, 1, 0}, "three equal keys come out reversed"},
      {{"x", "x", "x", "x"}, {2, 3, 0, 1}, "four equal keys: outer exchanges, then each half exchanged"},
      {{"b", "a", "b"}, {1, 2, 0}, "the two b end exchanged behind the a"},
      {{"a", "b"}, {0, 1}, "two sorted keys stay"},
      {{"b", "a"}, {1, 0}, "two keys in reverse order are exchanged"},
      {{"c", "b", "a"}, {2, 1, 0}, "three in reverse order"},
      {{"a", "b", "c"}, {0, 1, 2}, "three in order stay"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecordsAfterSort(c.keys), c.records) << c.why;
}

TEST(QuickSortKeys, SortsAFullTableOfFewDistinctKeys) {
  // The fixed seed gives the same keys on each run; five distinct keys over the whole table make
  // long runs of equals.
  std::mt19937 random(2000);
  std::vector<std::string> keys(SortKeyTable::kSize);
  for (auto& key : keys) key = std::string(1, static_cast<char>('A' + random() % 5)) + "         ";
  SortKeyTable table = TableOf(keys);
  QuickSortKeys(table, 1, SortKeyTable::kSize);
  std::vector<bool> seen(keys.size(), false);
  for (int k = 1; k <= SortKeyTable::kSize; ++k) {
    const auto& entry = table.Entry(k);
    // The record number still points at the key's original place, so this shows that key and
    // record moved together.
    ASSERT_EQ(entry.key, keys[static_cast<std::size_t>(entry.record)]) << "a key left its record at " << k;
    ASSERT_FALSE(seen[static_cast<std::size_t>(entry.record)]) << "record twice at " << k;
    seen[static_cast<std::size_t>(entry.record)] = true;
    if (k > 1) {
      // Asks whether the later key is less than the earlier one, so equal neighbours pass.
      ASSERT_FALSE(KeyLess(entry.key, table.Entry(k - 1).key)) << "out of order at " << k;
    }
  }
}

// Both bounds are inclusive. "d" and "a" stand at the wrong ends on purpose: a sort reaching
// beyond 2..3 would move them.
TEST(QuickSortKeys, SortsOnlyTheGivenRange) {
  SortKeyTable table = TableOf({"d", "c", "b", "a"});
  QuickSortKeys(table, 2, 3);
  EXPECT_EQ(table.Entry(1).key, "d");
  EXPECT_EQ(table.Entry(2).key, "b");
  EXPECT_EQ(table.Entry(3).key, "c");
  EXPECT_EQ(table.Entry(4).key, "a");
}

TEST(OrderTable, RecordNumbersOfTheKeyTableWithTheEndMarkBehind) {
  SortKeyTable table = TableOf({"b", "a"});
  QuickSortKeys(table, 1, 2);
  const OrderTable order = OrderOf(table);
  EXPECT_EQ(order.Entry(1), 1);
  // Record 0 is a real record and counts, so the end mark has to be a different value.
  EXPECT_EQ(order.Entry(2), 0);
  EXPECT_EQ(order.Entry(3), kNoRecord);
  EXPECT_EQ(order.Entry(OrderTable::kSize), kNoRecord);
  EXPECT_EQ(order.Count(), 2);
  EXPECT_EQ(OrderTable().Count(), 0);
}

}  // namespace

}  // namespace brevanto
