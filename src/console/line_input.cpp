// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/line_input.h"

#include "console/field_text.h"

namespace brevanto {

namespace {

// The extended keys that end the input with their own key name.
constexpr ScanCode kEndKeys[] = {kScanUp, kScanF1, kScanPgUp, kScanPgDn, kScanDown};

bool EndsInput(std::uint8_t scan_code) {
  for (ScanCode end : kEndKeys)
    if (end == scan_code) return true;
  return false;
}

}  // namespace

KeyName LineInput(Console& console, std::string& text, int x0, int x1, int y, Echo echo) {
  console.GotoCell(x0, y);
  text.assign(static_cast<std::size_t>(x1 - x0 + 1), ' ');
  bool prefix = false;
  while (true) {
    KeepCursorInField(console, x0, x1, y);
    std::uint8_t byte = console.NextKeyByte();
    // The tests are made in this order; Esc and Return come before the prefix,
    // so an extended key with scan code 27 or 13 acts as Esc or Return.
    if (byte == kEscByte) return KeyName::kEsc;
    if (byte == kBackspaceByte && console.CursorColumn() != x0) {
      int column = console.CursorColumn() - 1;
      console.GotoCell(column, console.CursorRow());
      console.WriteChar(' ');
      ReplaceCharAt(text, PositionOfColumn(column, x0), ' ');
      console.GotoCell(column, console.CursorRow());
    }
    if (prefix) {
      prefix = false;
      switch (byte) {
        case kScanHome: console.GotoCell(x0, console.CursorRow()); break;
        case kScanLeft: console.GotoCell(console.CursorColumn() - 1, console.CursorRow()); break;
        case kScanEnd: console.GotoCell(x1, console.CursorRow()); break;
        case kScanRight: console.GotoCell(console.CursorColumn() + 1, console.CursorRow()); break;
        default:
          if (EndsInput(byte)) return *ExtendedKeyName(byte);
      }
    } else if (byte == kExtendedKey) {
      prefix = true;
    } else if (IsPrintableByte(byte)) {
      int column = console.CursorColumn();
      console.WriteChar(echo == Echo::kHidden ? ' ' : static_cast<char>(byte));
      ReplaceCharAt(text, PositionOfColumn(column, x0), static_cast<char>(byte));
    }
    if (byte == kReturnByte) return KeyName::kReturn;
  }
}

void TakeEndingKeyName(std::string& text, KeyName ended_by) {
  if (ended_by != KeyName::kReturn) text = KeyNameText(ended_by);
}

}  // namespace brevanto
