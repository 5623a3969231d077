#include "shell/orderly_exit.h"

#include "console/console.h"
#include "console/cp437.h"
#include "shell/program_exit.h"

void OrderlyExit(Platform& platform, ProgramState& /*state*/) {
  Console& console = platform.console;
  console.SetForeground(kWhite);
  console.SetBackground(kBlack);
  console.ClearScreen();
  console.WriteText(cp437("      BREVANTO  wurde ordnungsgemäß beendet"));
  console.NewLine();
  // The address file is closed by its owner's destructor; a file never opened needs nothing.
  throw ProgramExit{0, true};
}
