#pragma once
#include "addresses/file/address_file.h"
#include "platform/platform.h"
#include "sorting/sort_keys.h"

// Reads the sort key (the first 10 characters of the field) of every address of
// the bound file, sorts the keys with QuickSortKeys and fills the order with
// their record numbers, -1 behind the last. Shows the wait box while it
// works; the file is closed afterwards.
// REQUIRES: 1 <= field <= 12; the file holds at most 2000 addresses (only the
// first 2000 are ever taken into the table).
// Throws IoError when the file cannot be opened or a record cannot be read.
void LoadSortKeys(Platform& platform, AddressFile& file, int field, OrderTable& order);
