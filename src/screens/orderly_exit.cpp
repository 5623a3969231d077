// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/orderly_exit.h"

#include "console/console.h"
#include "platform/program_exit.h"
#include "records/record_scan.h"
#include "text/cp437.h"

namespace brevanto {

// Leaves the closing message on a cleared screen, then closes the address file and unwinds with
// ProgramExit.
void OrderlyExit(Platform& platform, AddressFile& address_file) {
  Console& console = platform.console;
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.ClearScreen();
  console.WriteText(cp437("      BREVANTO  wurde ordnungsgemäß beendet"));
  console.NewLine();
  // Comes before the throw, so a failed close raises IoError and ProgramExit is not reached.
  CloseOrThrow(address_file);
  throw ProgramExit{0, true};
}

void OrderlyExit(Platform& platform, ProgramState& state) { OrderlyExit(platform, state.address_file); }

}  // namespace brevanto
