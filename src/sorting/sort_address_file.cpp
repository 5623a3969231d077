// SPDX-License-Identifier: GPL-3.0-or-later
#include "sorting/sort_address_file.h"

#include <algorithm>

#include "console/message_boxes.h"
#include "console/messages.h"
#include "records/address_file.h"
#include "records/field_pick_lists.h"
#include "records/record_scan.h"
#include "sorting/sort_keys.h"
#include "sorting/write_sorted_file.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The sort's tables hold the 2000 addresses an address file can have. A longer
// file (written by another program) is refused whole before anything is
// chosen: sorting only part of it would either drop the rest from the copy or
// leave a file that looks sorted and is not.
bool RefuseOverlongFile(Platform& platform, AddressFile& file) {
  OpenOrThrow(file);
  if (file.RecordCount() <= kMaxAddresses) return false;
  AlertAndWait(platform.console, cp437(message::kOver2000Addresses));
  return true;
}

// Reads the sort key (the first 10 characters of the field) of every address of
// the open file, sorts the keys with QuickSortKeys and fills the order with
// their record numbers, -1 behind the last. Shows the wait box while it
// works. The file's blocks stay in its buffer for the copy in the new order.
// REQUIRES: 1 <= field <= 12; the file holds at most 2000 addresses (only the
// first 2000 are ever taken into the table).
// Throws IoError when the file cannot be opened or a record cannot be read.
void LoadSortKeys(Platform& platform, AddressFile& file, int field, OrderTable& order) {
  InfoBoxLow(platform.console, cp437(message::kPleaseWait));
  OpenOrThrow(file);
  // One pass from the first record to the last; every block read is kept for
  // the copy, which fetches the records from anywhere in the file.
  const std::int64_t records = file.RecordCount();
  file.SetBuffered(records * kAddressRecordSize);
  SortKeyTable table;
  const int count = static_cast<int>(std::min<std::int64_t>(records, SortKeyTable::kSize));
  AddressRecord record;
  for (int r = 0; r < count; ++r) {
    ReadOrThrow(file, record);
    NormaliseRecord(record);
    SortKeyEntry& entry = table.Entry(r + 1);
    // The field is full length now: its first characters are the key.
    const FieldLayout& layout = FieldInfo(field);
    const auto* characters = reinterpret_cast<const char*>(record.bytes.data() + layout.offset + 1);
    entry.key.assign(characters, static_cast<std::size_t>(std::min(layout.capacity, kSortKeyLength)));
    entry.record = static_cast<std::int16_t>(r);
  }
  if (count >= 2) QuickSortKeys(table, 1, count);
  order = OrderOf(table);
}

}  // namespace

void SortAddressFile(Platform& platform, AddressFile& file, const std::string& file_name) {
  if (RefuseOverlongFile(platform, file)) return;
  const int field = PickSortField(platform.console);
  if (field == 0) return;
  OrderTable order;
  LoadSortKeys(platform, file, field, order);
  WriteSortedFile(platform, file, order, file_name);
}

}  // namespace brevanto
