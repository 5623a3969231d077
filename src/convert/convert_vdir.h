// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "convert/contact.h"
#include "convert/convert_command.h"
#include "convert/import_error.h"
#include "platform/clock.h"
#include "records/address_file.h"

namespace brevanto {

// A vdir: one directory of cards, one vCard per file, as khard and vdirsyncer
// keep an address book. The export names each card by its UID ("<UID>.vcf").

struct VdirCard {
  std::string uid;
  std::string bytes;  // the vCard 3.0
};

// The cards of all addresses of the open address file (read from its first one
// on), in file order, each with its UID. Returns 0 or the DOS error code of the
// read that failed.
int VdirCardsOf(AddressFile& addresses, std::string_view file_name, const CalendarDate& today,
                std::vector<VdirCard>& cards);

// Brings the directory (made when it does not exist) to the cards: each card
// whose file is missing or differs is written whole (a work file renamed over
// it), then the cards an earlier export of the same address file wrote for
// addresses it no longer holds are removed. No other file of the directory is
// read, written or removed. A line on standard error tells what was done.
// Returns the exit code.
int WriteVdir(const std::string& directory, std::string_view file_name, const std::vector<VdirCard>& cards,
              ConvertIo& io);

// The ".vcf" files of a directory, by name, each a path into it; false with errno.
int VcfFilesIn(const std::string& directory, std::vector<std::string>& paths);

}  // namespace brevanto
