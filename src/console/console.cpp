// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/console.h"

#include <algorithm>
#include <csignal>

namespace brevanto {

namespace {

// How long a key wait sleeps between two looks at the end signals (and how
// long a key check for a loop that does nothing else waits for a key).
constexpr int kPollMilliseconds = 50;

}  // namespace

// Masking with 0x7F drops the blink bit, so 0x87 starts as 0x07. attribute_ is set from
// start_attribute_, which must therefore stay declared before it in the class.
Console::Console(Display& display, KeySource& keys, Clock& clock, Sound& sound, std::uint8_t start_attribute)
    : display_(display),
      keys_(keys),
      clock_(clock),
      sound_(sound),
      start_attribute_(static_cast<std::uint8_t>(start_attribute & 0x7F)),
      attribute_(start_attribute_),
      monochrome_(display.IsMonochrome()) {
  // Each cell is two bytes, the character at the even offset and its attribute behind it, hence
  // the step of 2.
  for (int i = 0; i < kScreenBytes; i += 2) {
    cells_[i] = ' ';
    cells_[i + 1] = start_attribute_;
  }
  // A slot restored before it was ever saved thus gives the blank start screen.
  for (auto& slot : snapshots_) slot = cells_;
}

void Console::GotoCell(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  cursor_column_ = column;
  cursor_row_ = row;
  dirty_ = true;
}

void Console::SetForeground(int colour) {
  std::uint8_t blink = colour >= 16 ? 0x80 : 0x00;
  // 0x70 keeps the background bits. Colour 20 on attribute 0x1F gives 0x10 | 0x04 | 0x80 = 0x94,
  // blinking red on blue.
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (colour & 0x0F) | blink);
}

void Console::SetBackground(int colour) {
  // 0x8F keeps the foreground and blink, as bit 7 belongs to SetForeground; colour 12 becomes 4,
  // red.
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((colour % 8) << 4));
}

// Bit 3 is the intensity bit, so white (15) turns into light grey (7); background and blink stay.
void Console::DimForeground() { attribute_ = static_cast<std::uint8_t>(attribute_ & ~0x08); }

void Console::ClearScreen() {
  for (int i = 0; i < kScreenBytes; i += 2) {
    cells_[i] = ' ';
    cells_[i + 1] = attribute_;
  }
  cursor_column_ = 1;
  cursor_row_ = 1;
  dirty_ = true;
}

void Console::ScrollUp() {
  constexpr int row_bytes = kScreenColumns * 2;
  // The ranges overlap, which std::copy allows here because the destination starts before the
  // source.
  std::copy(cells_.begin() + row_bytes, cells_.end(), cells_.begin());
  for (int i = kScreenBytes - row_bytes; i < kScreenBytes; i += 2) {
    cells_[i] = ' ';
    cells_[i + 1] = attribute_;
  }
}

void Console::WriteChar(char character) {
  int offset = CellOffset(cursor_column_, cursor_row_);
  cells_[offset] = static_cast<std::uint8_t>(character);
  cells_[offset + 1] = attribute_;
  dirty_ = true;
  // Writing column 80 of row 25 therefore scrolls at once, before another character comes.
  if (++cursor_column_ > kScreenColumns) NewLine();
}

void Console::WriteText(std::string_view text) {
  for (char c : text) WriteChar(c);
}

void Console::WriteField(std::string_view text, int width) {
  // The size is cast to int so that a text longer than width gives no blanks at all.
  for (int i = static_cast<int>(text.size()); i < width; ++i) WriteChar(' ');
  WriteText(text);
}

void Console::NewLine() {
  cursor_column_ = 1;
  if (cursor_row_ == kScreenRows) {
    ScrollUp();
  } else {
    ++cursor_row_;
  }
  dirty_ = true;
}

void Console::WriteAt(int column, int row, std::string_view text) {
  GotoCell(column, row);
  WriteText(text);
}

void Console::HideCursorAt(int column, int row, int colour) {
  SetForeground(colour);
  SetBackground(colour);
  GotoCell(column, row);
  WriteChar(' ');
  // WriteChar moved the cursor one cell on, so it has to be put back on the blank.
  GotoCell(column, row);
}

bool Console::Ending() {
  // The first signal seen is kept, and the source is not asked again after that.
  if (ending_on_ == 0 && end_signals_ != nullptr) ending_on_ = end_signals_->Pending();
  return ending_on_ != 0;
}

void Console::ThrowIfEnding() {
  if (Ending()) throw EndRequested{ending_on_};
}

bool Console::ByteWaitingOrEnd(int wait_ms) {
  try {
    return keys_.ByteWaiting(wait_ms);
  } catch (const KeyboardGone&) {
    // The hang-up's own signal may come a moment later, or never (the
    // terminal was only closed): the end is the same.
    if (!Ending()) ending_on_ = SIGHUP;
    throw EndRequested{ending_on_};
  }
}

std::uint8_t Console::NextKeyByte() {
  Flush();
  for (;;) {
    // Checked in every round, so an end signal is noticed after about one poll interval even when
    // no key comes.
    ThrowIfEnding();
    if (ByteWaitingOrEnd(kPollMilliseconds)) break;
  }
  return keys_.ReadByte();
}

bool Console::KeyWaiting() {
  Flush();
  ThrowIfEnding();
  return ByteWaitingOrEnd(0);
}

bool Console::KeyWaitingSoon() {
  Flush();
  ThrowIfEnding();
  return ByteWaitingOrEnd(kPollMilliseconds);
}

void Console::Pause(int milliseconds) {
  if (Ending()) return;
  Flush();
  clock_.Sleep(milliseconds);
}

void Console::PauseWithoutShowing(int milliseconds) {
  if (!Ending()) clock_.Sleep(milliseconds);
}

void Console::ToneOn(int frequency_hz) {
  if (!Ending()) sound_.ToneOn(frequency_hz);
}

void Console::ToneOff() {
  if (!Ending()) sound_.ToneOff();
}

void Console::SaveScreen(SnapshotSlot slot) {
  const int index = static_cast<int>(slot);
  // The slot arrives as an enum that could hold any cast value; one outside the array is ignored.
  if (index < 0 || index >= kSnapshotSlots) return;
  snapshots_[static_cast<std::size_t>(index)] = cells_;
}

void Console::RestoreScreen(SnapshotSlot slot) {
  const int index = static_cast<int>(slot);
  if (index < 0 || index >= kSnapshotSlots) return;
  cells_ = snapshots_[static_cast<std::size_t>(index)];
  dirty_ = true;
}

void Console::Flush() {
  // While the program is ending dirty_ stays set, since nothing was shown.
  if (!dirty_ || Ending()) return;
  display_.Show(cells_, cursor_column_, cursor_row_);
  dirty_ = false;
}

}  // namespace brevanto
