#pragma once

// Thrown by the program's ends (the orderly exit, three wrong passwords, the
// notepad's quit); main catches it, restores the terminal and returns the code.
struct ProgramExit {
  int code = 0;
  // True when the text the program wrote last should stay visible after the
  // terminal is restored (the orderly exit's farewell line).
  bool keep_screen_text = false;
};
