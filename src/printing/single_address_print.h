#pragma once
#include <string>

#include "addresses/address_record.h"
#include "shell/platform.h"

// Alt+D in the address editor: prints the address on screen (with its unsaved
// changes) or the whole file, normal or on labels. The editor's screen is the
// same afterwards.
void PrintSingleAddress(Platform& platform, const std::string& file_name, const AddressRecord& record,
                        const std::string& printer_kind);
