// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace brevanto {

// How a PC attribute byte looks on a terminal. Pure logic, no terminal needed:
// the terminal layer turns a CellLook into a colour pair and video attributes.

// What the terminal can show, from the richest to the plainest.
enum class ColourDepth {
  k256,        // the 256-colour palette: each PC colour by its nearest fixed entry
  k16,         // the 16 ANSI colours: bright PC colours are the bright ANSI ones
  k8,          // 8 ANSI colours: bright PC colours are the dark ones in bold
  kMonochrome  // no colours: reverse video and bold
};

// The depth for a terminal with `colours` colours and `pairs` colour pairs
// (has_colors false counts as 0 colours). Needs pairs for all 128 PC
// foreground/background combinations (64 with 8 colours, pair 0 included).
ColourDepth DepthFor(int colours, int pairs);

struct CellLook {
  int pair = 0;         // colour pair number; 0 is the pair the terminal calls default
  int foreground = -1;  // terminal colour index of the pair (-1 in monochrome)
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  bool hide_glyph = false;  // draw a blank: the character would be invisible on the PC
};

// The look of an attribute (bits 0-3 foreground, 4-6 background, 7 blink).
// Every attribute with the same pair number has the same foreground and
// background, so pairs can be set up once from these looks.
CellLook LookOf(std::uint8_t attribute, ColourDepth depth);

// The ANSI colour (0-7) of a dark PC colour (0-7): the orders differ
// (PC 1 is blue, ANSI 1 is red).
int AnsiOf(int pc_colour);

// Nearest entry of the fixed part (16-255) of the 256-colour palette.
int Palette256Of(int pc_colour);

}  // namespace brevanto
