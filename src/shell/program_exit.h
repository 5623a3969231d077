#pragma once

// Thrown by the program's ends (the orderly exit, three wrong passwords, the
// notepad's quit); main catches it, restores the terminal and returns the code.
struct ProgramExit {
  int code = 0;
};
