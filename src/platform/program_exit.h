// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brevanto {

// Thrown by the program's ends (the orderly exit, three wrong passwords, the
// notepad's quit); main catches it, restores the terminal and returns the code.
struct ProgramExit {
  explicit ProgramExit(int exit_code, bool keep_text = false) : code(exit_code), keep_screen_text(keep_text) {}

  int code;
  // True when the text the program wrote last should stay visible after the
  // terminal is restored (the orderly exit's farewell line).
  bool keep_screen_text;
  // True for the end without a password file: main then says where it looked.
  bool password_file_missing = false;
};

}  // namespace brevanto
