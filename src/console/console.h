// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "console/snapshot_slots.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/end_signals.h"
#include "platform/key_source.h"
#include "platform/screen_cells.h"
#include "platform/sound.h"

namespace brevanto {

using ScreenSnapshot = ScreenCells;

// The PC colour numbers.
enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// The text console: 80 x 25 cells, the current attribute, the cursor, eleven
// snapshot slots and the key source. A pure cell model: it never talks to the
// terminal itself, it hands its cells to the Display whenever the program is about
// to wait (before every key read, key check and pause), so a restore followed by a
// redraw reaches the terminal as one update.
//
// Positions are 1-based column and row. Console operations never fail.
class Console {
 public:
  // start_attribute: the attribute of the cell under the cursor at start; its
  // blink bit is cleared. The screen starts as blanks in that attribute.
  Console(Display& display, KeySource& keys, Clock& clock, Sound& sound, std::uint8_t start_attribute = 0x07);

  // Cursor. A column outside 1..80 or a row outside 1..25 leaves the cursor where it is.
  void GotoCell(int column, int row);
  int CursorColumn() const { return cursor_column_; }
  int CursorRow() const { return cursor_row_; }

  // Attribute. SetForeground: 0..15 sets the colour and clears blink, 16 and more
  // sets colour % 16 and blink. SetBackground takes the value modulo 8.
  void SetForeground(int colour);
  void SetBackground(int colour);
  void SetColours(int foreground, int background) {
    SetForeground(foreground);
    SetBackground(background);
  }
  void DimForeground();
  void ResetAttribute() { attribute_ = start_attribute_; }
  std::uint8_t Attribute() const { return attribute_; }
  std::uint8_t StartAttribute() const { return start_attribute_; }

  // Writing. WriteChar moves right, wraps after column 80 and scrolls at row 25.
  void ClearScreen();
  void WriteChar(char character);
  void WriteText(std::string_view text);
  // A text shorter than width gets (width - length) blanks before it; a longer
  // one is written whole; width 0 writes the text unchanged.
  void WriteField(std::string_view text, int width);
  void NewLine();
  // GotoCell then WriteText: the most common pair in the program's screens.
  void WriteAt(int column, int row, std::string_view text);
  // Parks the cursor out of sight on a blank whose foreground equals its
  // background; the current attribute stays colour on colour.
  void HideCursorAt(int column, int row, int colour);

  // Keys and time. Once an end signal has come (see ListenForEnd), every key
  // read and key check throws EndRequested, and so does a read after the key
  // source found the keyboard gone (as SIGHUP).
  // Waits for a key, polling for end signals meanwhile.
  std::uint8_t NextKeyByte();
  // True when a key byte can be read without waiting (also a pending scan
  // code); reads nothing and never waits, like the PC's keyboard check.
  bool KeyWaiting();
  // The same for loops that do nothing but wait for a key: waits up to a short
  // poll interval for one to arrive, so that they do not spin.
  bool KeyWaitingSoon();
  void Pause(int milliseconds);
  // Waits without handing the screen to the display first: for a pause in the
  // middle of a redraw, whose half-drawn screen nobody should see.
  void PauseWithoutShowing(int milliseconds);
  void ToneOn(int frequency_hz);
  void ToneOff();

  // The end signals the key reads look at; without them no signal ends a wait.
  // `signals` must outlive the console.
  void ListenForEnd(EndSignals& signals) { end_signals_ = &signals; }
  // The signal the program is ending on, or 0. While it is not 0 the console
  // shows nothing, sounds nothing and pauses not at all: the terminal may be
  // gone, and nobody waits for the screen any more.
  int EndingOn() const { return ending_on_; }
  // Ctrl+C never interrupts here; the key arrives as byte 3. Kept as the place
  // where start-up says so.
  void DisableBreakKey() { break_key_enabled_ = false; }
  bool BreakKeyEnabled() const { return break_key_enabled_; }

  // Snapshots: whole-screen copies; cursor and attribute are not part of them.
  void SaveScreen(SnapshotSlot slot);
  void RestoreScreen(SnapshotSlot slot);

  bool IsMonochrome() const { return monochrome_; }
  Clock& clock() { return clock_; }

  // Cell access for readers of the screen (tests, the file copy's list).
  std::uint8_t CharAt(int column, int row) const { return cells_[CellOffset(column, row)]; }
  std::uint8_t AttributeAt(int column, int row) const { return cells_[CellOffset(column, row) + 1]; }
  const ScreenCells& Cells() const { return cells_; }

  // Hands the screen to the display when anything changed since the last time.
  void Flush();

 private:
  void ScrollUp();
  // True once an end signal has come (and remembers it).
  bool Ending();
  // Throws EndRequested when an end signal has come.
  void ThrowIfEnding();
  // The key source's answer, with a gone keyboard taken as a hang-up.
  bool ByteWaitingOrEnd(int wait_ms);

  Display& display_;
  KeySource& keys_;
  Clock& clock_;
  Sound& sound_;
  ScreenCells cells_{};
  std::array<ScreenSnapshot, kSnapshotSlots> snapshots_{};
  std::uint8_t start_attribute_;
  std::uint8_t attribute_;
  int cursor_column_ = 1;
  int cursor_row_ = 1;
  bool monochrome_;
  bool break_key_enabled_ = true;
  bool dirty_ = true;
  EndSignals* end_signals_ = nullptr;
  int ending_on_ = 0;
};

}  // namespace brevanto
