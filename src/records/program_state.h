// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

#include "platform/printer_kind.h"
#include "records/address_file.h"
#include "records/address_record.h"
#include "records/password_digest.h"

namespace brevanto {

// The values that cross commands: set at start-up or by the main loop, handed
// to every command.
struct ProgramState {
  explicit ProgramState(DosFileSystem& files) : address_file(files) {}

  PrinterKind printer_kind = PrinterKind::kNadel;
  std::string start_directory;                           // DOS path of the start directory, ending in "\"
  std::string password_file_path;                        // start directory + "brevanto.cfg"
  DigestCost password_cost = DigestCost::Interactive();  // of the digest a password change stores
  std::string file_name;                                 // the open address file as the user chose it; empty when none
  std::string full_path;                                 // the path the address file was opened under
  AddressFile address_file;                              // bound to full_path by the open commands
  AddressRecord working_record = MakeBlankRecord();
  // The 1-based number of the address the editor shows (record
  // record_position - 1 of the file), 0 while it shows none.
  std::uint32_t record_position = 0;
  int menu_number = 1;  // the drop-down menu the menu bar opens next
};

}  // namespace brevanto
