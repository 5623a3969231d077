// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/screen_saver.h"

#include <random>
#include <string>

#include "text/cp437.h"

namespace brevanto {

namespace {

// Shows a box at random places on a black screen until a key comes. Each round draws it in yellow,
// waits in short pauses that watch the keyboard, then draws it in black and picks a new place.
constexpr const char* kBoxLines[4] = {
    " ╔════════════════════╗ ",
    " ║ Bildschirm-Schoner ║ ",
    " ║ >> QM  Software << ║ ",
    " ╚═══════════Taste════╝ ",
};

void DrawBox(Console& console, int column, int row) {
  for (int i = 0; i < 4; ++i) console.WriteAt(column, row + i, cp437(kBoxLines[i]));
}

}  // namespace

void ShowScreenSaver(Console& console, std::optional<std::uint32_t> seed) {
  std::mt19937 generator(seed ? *seed : static_cast<std::uint32_t>(console.clock().Now().SecondsSinceMidnight()));
  // The box is 24 columns by 4 rows. With the 1 added below, the largest offsets put it on columns
  // 56 to 79 and rows 22 to 25, inside an 80 by 25 screen.
  std::uniform_int_distribution<int> column_offset(0, 55), row_offset(0, 21);
  console.SetColours(kBlack, kBlack);
  console.ClearScreen();
  while (!console.KeyWaiting()) {
    const int x = column_offset(generator);
    const int y = row_offset(generator);
    console.SetColours(kYellow, kBlack);
    DrawBox(console, x + 1, y + 1);
    console.SetForeground(kBlack);
    for (int step = 0; step < 29; ++step) {
      console.Pause(100);
      if (console.KeyWaiting()) {
        console.NextKeyByte();
        return;
      }
    }
    DrawBox(console, x + 1, y + 1);  // black on black: wipes the box out
    console.Pause(100);
  }
  // Reached when the key came during the last pause of a round.
  console.NextKeyByte();
}

}  // namespace brevanto
