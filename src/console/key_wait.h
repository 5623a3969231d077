// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brevanto {

class Console;

// Waits until a key is pressed without reading it: the key stays in the
// keyboard buffer and is the next one the following reader gets, as after
// "Bitte Taste drücken !" where the main menu acts on the key that ended the wait.
void WaitForKeyPress(Console& console);

}  // namespace brevanto
