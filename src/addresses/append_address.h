#pragma once
#include <cstdint>
#include <string>

#include "addresses/address_file.h"
#include "shell/platform.h"

// Takes one new address on the form and appends it to the file. Returns the
// answer character: 'j' when nothing was added and the caller should stop,
// 'n' when an address was added (the record and position then belong to it).
char AppendAddress(Platform& platform, AddressFile& file, AddressRecord& record, std::uint32_t& position,
                   const std::string& file_name);
