// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal_colours.h"

#include <array>

namespace brevanto {

namespace {

// Entries 16-255 of the 256-colour palette are the same in every terminal
// (a 6x6x6 cube and a grey ramp), unlike 0-15 which follow the user's theme.
constexpr std::array<int, 16> kPalette256 = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kLightGrey = 7;

}  // namespace

int AnsiOf(int pc_colour) { return kAnsi[pc_colour & 7]; }
int Palette256Of(int pc_colour) { return kPalette256[pc_colour & 15]; }

ColourDepth DepthFor(int colours, int pairs) {
  if (colours >= 256 && pairs >= 129) return ColourDepth::k256;
  if (colours >= 16 && pairs >= 129) return ColourDepth::k16;
  if (colours >= 8 && pairs >= 64) return ColourDepth::k8;
  return ColourDepth::kMonochrome;
}

CellLook LookOf(std::uint8_t attribute, ColourDepth depth) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::k256:
      look.foreground = kPalette256[fg];
      look.background = kPalette256[bg];
      look.pair = 1 + bg * 16 + fg;
      break;
    case ColourDepth::k16:
      look.foreground = kAnsi[fg & 7] + (fg >= 8 ? 8 : 0);
      look.background = kAnsi[bg];
      look.pair = 1 + bg * 16 + fg;
      break;
    case ColourDepth::k8: {
      look.foreground = kAnsi[fg & 7];
      look.background = kAnsi[bg];
      look.bold = fg >= 8;
      // 64 combinations but only pairs 0-63: the commonest one, light grey on
      // black, takes pair 0 (the terminal layer sets pair 0 to it), and the
      // combination numbered 0 (black on black) takes its number 7.
      int combination = bg * 8 + (fg & 7);
      look.pair = combination == kLightGrey ? 0 : combination == 0 ? kLightGrey : combination;
      break;
    }
    case ColourDepth::kMonochrome:
      // Black backgrounds are the normal video, every other background the
      // reverse video; bright foregrounds are bold. A foreground equal to its
      // background is how the program hides things: the cell shows a blank.
      look.reverse = bg != 0;
      look.bold = fg >= 9;
      look.hide_glyph = fg == bg;
      break;
  }
  return look;
}

}  // namespace brevanto
