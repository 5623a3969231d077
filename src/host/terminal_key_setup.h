// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "host/terminal_keys.h"

namespace brevanto {

// Teaches the current ncurses screen the key sequences that terminals send but
// their terminfo entries often lack (Home as ESC[1~ under xterm-256color, F1 as
// ESC OP under TERM=linux inside tmux, Ctrl+PgUp as ESC[5;5~, ...), and finds
// the extended keys by their terminfo names (kPRV5, kNXT5, ...), whose numeric
// codes differ between terminals. Returns every key code with its PC scan code.
// Requires: an ncurses screen set up with keypad on and extended names used.
ScanCodeMap TeachKeySequences();

}  // namespace brevanto
