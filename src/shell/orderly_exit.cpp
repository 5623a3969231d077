/*
 * Ends the program by exception after the farewell text; the overload taking the state only passes
 * on its address file.
 */
#include "shell/orderly_exit.h"

#include "addresses/record_scan.h"
#include "console/console.h"
#include "console/cp437.h"
#include "shell/program_exit.h"

void OrderlyExit(Platform& platform, AddressFile& address_file) {
  Console& console = platform.console;
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.ClearScreen();
  console.WriteText(cp437("      BREVANTO  wurde ordnungsgemäß beendet"));
  console.NewLine();
  // Closing comes before the throw, since nothing after the throw would run.
  CloseOrThrow(address_file);
  throw ProgramExit{0, true};
}

void OrderlyExit(Platform& platform, ProgramState& state) { OrderlyExit(platform, state.address_file); }
