/*
 * Builds the sorted order of an address file in memory: one sequential pass fills the key table,
 * which is then sorted and reduced to record numbers.
 */
#include "sorting/load_sort_keys.h"

#include <algorithm>

#include "addresses/file/record_scan.h"
#include "console/messages.h"
#include "platform/text/cp437.h"
#include "console/message_boxes.h"
#include "sorting/sort_keys.h"

void LoadSortKeys(Platform& platform, AddressFile& file, int field, OrderTable& order) {
  InfoBoxLow(platform.console, cp437(message::kPleaseWait));
  OpenOrThrow(file);
  file.SetBuffered();  // one pass from the first record to the last
  SortKeyTable table;
  const int count = static_cast<int>(std::min<std::int64_t>(file.RecordCount(), SortKeyTable::kSize));
  AddressRecord record;
  for (int r = 0; r < count; ++r) {
    ReadOrThrow(file, record);
    NormaliseRecord(record);
    SortKeyEntry& entry = table.Entry(r + 1);
    // The field is full length now: its first characters are the key.
    const FieldLayout& layout = FieldInfo(field);
    const auto* characters = reinterpret_cast<const char*>(record.bytes.data() + layout.offset + 1);
    entry.key.assign(characters, static_cast<std::size_t>(std::min(layout.capacity, kSortKeyLength)));
    // Records count from 0 and table entries from 1, so record 0 goes to entry 1.
    entry.record = static_cast<std::int16_t>(r);
  }
  file.Close();
  // An empty file must not reach the sort: with right = 0 the pivot index would be (1 + 0) / 2 =
  // 0, below the first entry.
  if (count >= 2) QuickSortKeys(table, 1, count);
  order = OrderOf(table);
}
