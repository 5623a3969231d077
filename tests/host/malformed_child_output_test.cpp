// SPDX-License-Identifier: GPL-3.0-or-later
// What a program in the pseudo-terminal may print, malformed: random bytes,
// UTF-8 cut anywhere, escape sequences of every kind and unfinished ones. The
// console shows text only, the cursor stays on the screen, and sequences a
// terminal takes as control show nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/pty_console_bridge.h"
#include "support/console_fixture.h"

namespace brevanto {

namespace {

using MalformedChildOutput = ConsoleTest;

std::string Trimmed(std::string row) { return row.erase(row.find_last_not_of(' ') + 1); }

std::string RandomOutput(std::mt19937& rng) {
  static const std::vector<std::string> kPieces = {
      "\x1b[",
      "\x1b]",
      "\x1b",
      "\x1b(B",
      "\x1b)0",
      "\x1bP",
      "\x1b\\",
      "\x07",
      "\x1b[?1049h",
      "\x1b[38;5;196m",
      "\x1b]0;t\x07",
      "\xc3",
      "\xa4",
      "\xe2\x95",
      "\x90",
      "\xf0\x9f\x98\x80",
      "\xed\xa0\x80",
      "\xc0\x80",
      "\xff",
      "\r",
      "\n",
      "\b",
      "\t",
      "abc",
      "Grüße",
      std::string(100, 'x'),
      "\x18",
      "\x1a",
      "\x9b",
      "\xc2\x9b",
      std::string(1, '\0'),  // a NUL byte ("\x00" would be an empty piece)
  };
  std::string out;
  for (int n = 1 + static_cast<int>(rng() % 30); n > 0; --n) {
    if (rng() % 4 == 0) {
      out += static_cast<char>(rng());
    } else {
      out += kPieces[rng() % kPieces.size()];
    }
  }
  return out;
}

TEST_F(MalformedChildOutput, TheCursorStaysOnTheScreenWhateverComes) {
  std::mt19937 rng(80 * 25);
  for (int round = 0; round < 2000; ++round) {
    ChildOutputWriter writer(console);
    console.GotoCell(1 + static_cast<int>(rng() % 80), 1 + static_cast<int>(rng() % 25));
    const std::string output = RandomOutput(rng);
    // In pieces of random size, as reads from the pseudo-terminal come.
    for (std::size_t at = 0; at < output.size();) {
      const std::size_t size = 1 + rng() % 16;
      writer.Write(std::string_view(output).substr(at, size));
      at += size;
      ASSERT_GE(console.CursorColumn(), 1) << round;
      ASSERT_LE(console.CursorColumn(), 80) << round;
      ASSERT_GE(console.CursorRow(), 1) << round;
      ASSERT_LE(console.CursorRow(), 25) << round;
    }
  }
}

// Control sequences show nothing; neither do the string sequences of the
// terminal (device control, privacy and application strings), nor a sequence
// that CAN or SUB breaks off.
TEST_F(MalformedChildOutput, EscapeSequencesOfEveryKindShowNothing) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\x1b(Bb", "ab"},  // character set
      {"a\x1b)0b", "ab"},
      {"a\x1b#8b", "ab"},  // with an intermediate byte
      {"a\x1b"
       "7b\x1b"
       "8c",
       "abc"},                             // save and restore cursor
      {"a\x1b=b\x1b>c", "abc"},            // keypad modes
      {"a\x1bPq#0;2;0;0;0\x1b\\b", "ab"},  // device control string
      {"a\x1b_app\x1b\\b", "ab"},          // application program command
      {"a\x1b^pm\x1b\\b", "ab"},           // privacy message
      {"a\x1b[1;2\x18"
       "b",
       "ab"},  // CAN breaks a sequence off
      {"a\x1b]0;t\x1a"
       "b",
       "ab"},  // and SUB
      {"a\x1b[?25lb", "ab"},
      {"a\x1b[38;2;1;2;3mb", "ab"},
      {"a\x1bXsos\x1b\\b", "ab"},  // start of string
      {"a\x1b]0;t\x1bxy\x07"
       "b",
       "ab"},  // an ESC inside a string that is no terminator
      {"a\x1b\x18"
       "b",
       "ab"},  // CAN right after ESC
      {"a\x1b(\x1a"
       "b",
       "ab"},  // SUB after an intermediate byte
      {"a\x1bP\x1b\x18"
       "b",
       "ab"},  // CAN after an ESC inside a string
      {"a\x18"
       "b\x1a"
       "c",
       "abc"},  // outside a sequence they show nothing
  };
  for (const auto& [output, shown] : cases) {
    console.ClearScreen();
    ChildOutputWriter writer(console);
    writer.Write(output);
    EXPECT_EQ(Trimmed(RowText(console, 1)), shown) << output;
  }
}

}  // namespace

}  // namespace brevanto
