// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/field_edit.h"

#include <algorithm>
#include <optional>

#include "console/field_text.h"

namespace brevanto {

namespace {

// The extended keys that end the edit with their own key name.
constexpr ScanCode kEndKeys[] = {
    kScanAltN, kScanAltM,     kScanAltQ,     kScanAltP, kScanAltD, kScanAltX, kScanAltE, kScanAltS, kScanAltW,
    kScanAltL, kScanCtrlPgUp, kScanCtrlPgDn, kScanPgUp, kScanPgDn, kScanF1,   kScanF10,  kScanUp,   kScanDown,
};

bool EndsEdit(std::uint8_t scan_code) {
  return std::find(std::begin(kEndKeys), std::end(kEndKeys), scan_code) != std::end(kEndKeys);
}

// The field being edited and the steps one key byte can take on it. Each step
// returns the key name that ends the edit, or none to read the next byte.
struct FieldEditor {
  Console& console;
  std::string& text;
  int x0;
  int x1;
  bool& insert_mode;

  int Column() const { return console.CursorColumn(); }
  int Row() const { return console.CursorRow(); }

  // Return, Esc and Backspace off x0, whatever byte came before them.
  std::optional<KeyName> ControlByte(std::uint8_t byte) {
    if (byte == kReturnByte) {
      console.GotoCell(x0, Row());
      return KeyName::kReturn;
    }
    if (byte == kEscByte) return KeyName::kEsc;
    if (byte == kBackspaceByte && Column() != x0) {
      const int column = Column() - 1;
      console.GotoCell(column, Row());
      console.WriteChar(' ');
      DeleteAndPad(text, PositionOfColumn(column, x0));
      console.GotoCell(column, Row());
      return KeyName::kBack;
    }
    return std::nullopt;
  }

  // The scan code of an extended key: Del and Ins edit, the cursor keys move,
  // the end keys end the edit; every other one is ignored.
  std::optional<KeyName> ExtendedKey(std::uint8_t scan_code) {
    const int column = Column();
    switch (scan_code) {
      case kScanDel:
        DeleteAndPad(text, PositionOfColumn(column, x0));
        console.GotoCell(column - 1, Row());
        return KeyName::kDel;
      case kScanIns: insert_mode = !insert_mode; return insert_mode ? KeyName::kInsertOn : KeyName::kInsertOff;
      case kScanHome: console.GotoCell(x0, Row()); break;
      case kScanLeft: console.GotoCell(column - 1, Row()); break;
      case kScanEnd: console.GotoCell(x1, Row()); break;
      case kScanRight: console.GotoCell(column + 1, Row()); break;
      default:
        if (EndsEdit(scan_code)) return ExtendedKeyName(scan_code);
    }
    return std::nullopt;
  }

  // A printable character: inserted (the caller redraws the text) or written
  // over the cursor's column.
  std::optional<KeyName> Character(char character) {
    const int position = PositionOfColumn(Column(), x0);
    if (insert_mode) {
      InsertKeepingLength(text, position, character);
      return KeyName::kDel;
    }
    console.WriteChar(character);
    ReplaceCharAt(text, position, character);
    return std::nullopt;
  }
};

}  // namespace

KeyName FieldEdit(Console& console, std::string& text, int x0, int x1, int& x, int y, bool& insert_mode) {
  x = std::clamp(x, x0, x1);
  console.GotoCell(x, y);
  FieldEditor editor{console, text, x0, x1, insert_mode};
  bool prefix = false;
  while (true) {
    KeepCursorInField(console, x0, x1, y);
    const std::uint8_t byte = console.NextKeyByte();
    // The tests are made in this order. Return, Esc and Backspace come before
    // the prefix, so an extended key with scan code 13, 27 or 8 acts as that key.
    std::optional<KeyName> end = editor.ControlByte(byte);
    if (!end && prefix) {
      end = editor.ExtendedKey(byte);
    } else if (!end && IsPrintableByte(byte)) {
      end = editor.Character(static_cast<char>(byte));
    }
    if (end) return *end;
    prefix = !prefix && byte == kExtendedKey;
  }
}

std::string& StripBlanks(std::string& text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

}  // namespace brevanto
