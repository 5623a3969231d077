#include "sorting/sort_address_file.h"

#include "addresses/file/address_file.h"
#include "addresses/file/record_scan.h"
#include "console/messages.h"
#include "platform/text/cp437.h"
#include "console/message_boxes.h"
#include "addresses/file/field_pick_lists.h"
#include "sorting/load_sort_keys.h"
#include "sorting/write_sorted_file.h"

namespace {

// The sort's tables hold the 2000 addresses an address file can have. A longer
// file (written by another program) is refused whole before anything is
// chosen: sorting only part of it would either drop the rest from the copy or
// leave a file that looks sorted and is not.
bool RefuseOverlongFile(Platform& platform, AddressFile& file) {
  OpenOrThrow(file);
  const std::int64_t count = file.RecordCount();
  file.Close();
  if (count <= kMaxAddresses) return false;
  AlertAndWait(platform.console, cp437(message::kOver2000Addresses));
  return true;
}

}  // namespace

void SortAddressFile(Platform& platform, const std::string& file_name) {
  AddressFile file(platform.files);
  file.Bind(file_name);
  if (RefuseOverlongFile(platform, file)) return;
  const int field = PickSortField(platform.console);
  if (field == 0) return;
  OrderTable order;
  LoadSortKeys(platform, file, field, order);
  WriteSortedFile(platform, file, order, file_name);
}
