// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal_colours.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace brevanto {

namespace {

TEST(TerminalColours, DepthFromColoursAndPairs) {
  struct Case {
    int colours, pairs;
    ColourDepth depth;
  };
  const Case cases[] = {
      {256, 65536, ColourDepth::k256},   {256, 256, ColourDepth::k256},    {256, 64, ColourDepth::k8},
      {16, 256, ColourDepth::k16},       {16, 64, ColourDepth::k8},        {8, 64, ColourDepth::k8},
      {8, 32, ColourDepth::kMonochrome}, {0, 0, ColourDepth::kMonochrome},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DepthFor(c.colours, c.pairs), c.depth) << c.colours << " colours, " << c.pairs << " pairs";
}

TEST(TerminalColours, ThePcColoursOnA256ColourTerminal) {
  // Entries of the fixed part of the palette, never the theme's 0-15.
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  std::set<int> distinct;
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(Palette256Of(colour), expected[colour]) << colour;
    distinct.insert(Palette256Of(colour));
  }
  EXPECT_EQ(distinct.size(), 16u);
  CellLook look = LookOf(0x1E, ColourDepth::k256);  // yellow on blue
  EXPECT_EQ(look.foreground, 227);
  EXPECT_EQ(look.background, 19);
  EXPECT_FALSE(look.bold);
  EXPECT_FALSE(look.blink);
  EXPECT_TRUE(LookOf(0x9E, ColourDepth::k256).blink);
  EXPECT_EQ(LookOf(0x60, ColourDepth::k256).background, 130);  // brown stays brown
}

TEST(TerminalColours, SixteenAnsiColoursInTheirOwnOrder) {
  struct Case {
    std::uint8_t attribute;
    int fg, bg;
  };
  const Case cases[] = {
      {0x07, 7, 0}, {0x01, 4, 0}, {0x04, 1, 0},  {0x06, 3, 0},  {0x03, 6, 0}, {0x0E, 11, 0}, {0x09, 12, 0},
      {0x0C, 9, 0}, {0x08, 8, 0}, {0x0F, 15, 0}, {0x1F, 15, 4}, {0x47, 7, 1}, {0x60, 0, 3},  {0x30, 0, 6},
  };
  for (const Case& c : cases) {
    CellLook look = LookOf(c.attribute, ColourDepth::k16);
    EXPECT_EQ(look.foreground, c.fg) << int(c.attribute);
    EXPECT_EQ(look.background, c.bg) << int(c.attribute);
    EXPECT_FALSE(look.bold) << int(c.attribute);
  }
}

TEST(TerminalColours, EightColoursShowBrightOnesInBold) {
  CellLook yellow = LookOf(0x1E, ColourDepth::k8);
  EXPECT_EQ(yellow.foreground, 3);
  EXPECT_EQ(yellow.background, 4);
  EXPECT_TRUE(yellow.bold);
  CellLook brown = LookOf(0x06, ColourDepth::k8);
  EXPECT_EQ(brown.foreground, 3);
  EXPECT_FALSE(brown.bold);
  // Light grey on black uses pair 0, which the terminal layer sets to it.
  EXPECT_EQ(LookOf(0x07, ColourDepth::k8).pair, 0);
  EXPECT_EQ(LookOf(0x0F, ColourDepth::k8).pair, 0);
}

// Pairs are set up once from the looks: one pair must never need two
// different colour combinations, and the numbers must fit the terminal.
TEST(TerminalColours, EveryPairHasOneColourCombination) {
  struct Case {
    ColourDepth depth;
    int first, last;
  };
  for (const Case& c :
       {Case{ColourDepth::k256, 1, 128}, Case{ColourDepth::k16, 1, 128}, Case{ColourDepth::k8, 0, 63}}) {
    std::map<int, std::pair<int, int>> colours_of_pair;
    std::set<std::tuple<int, int, bool>> looks;
    for (int attribute = 0; attribute < 256; ++attribute) {
      CellLook look = LookOf(static_cast<std::uint8_t>(attribute), c.depth);
      EXPECT_GE(look.pair, c.first);
      EXPECT_LE(look.pair, c.last);
      auto [it, added] = colours_of_pair.emplace(look.pair, std::pair{look.foreground, look.background});
      EXPECT_EQ(it->second, (std::pair{look.foreground, look.background})) << "attribute " << attribute;
      looks.insert({look.pair, look.foreground, look.bold});
    }
    // All 128 colour combinations stay distinguishable.
    EXPECT_EQ(looks.size(), 128u);
  }
}

TEST(TerminalColours, MonochromeUsesReverseAndBold) {
  struct Case {
    std::uint8_t attribute;
    bool reverse, bold, hidden;
  };
  const Case cases[] = {
      {0x07, false, false, false},  // normal
      {0x0F, false, true, false},   // bright
      {0x08, false, false, false},  // the dark grey of shadows is not bright
      {0x70, true, false, false},   // black on light grey
      {0x1F, true, true, false},    // white on blue
      {0x2E, true, true, false},    // yellow on green
      {0x00, false, false, true},   // black on black: hidden
      {0x22, true, false, true},    // green on green: a parked cursor's cell
      {0x77, true, false, true},
  };
  for (const Case& c : cases) {
    CellLook look = LookOf(c.attribute, ColourDepth::kMonochrome);
    EXPECT_EQ(look.reverse, c.reverse) << int(c.attribute);
    EXPECT_EQ(look.bold, c.bold) << int(c.attribute);
    EXPECT_EQ(look.hide_glyph, c.hidden) << int(c.attribute);
    EXPECT_EQ(look.pair, 0) << int(c.attribute);
  }
  EXPECT_TRUE(LookOf(0x87, ColourDepth::kMonochrome).blink);
}

}  // namespace

}  // namespace brevanto
